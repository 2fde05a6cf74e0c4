// SPDX-License-Identifier: MIT
// The user's file under every fault a desktop meets: a process killed while
// it saves, a full disk, a damaged file, a file from a newer version, two
// instances writing at once. The processes are this test run again with a
// child's argument (childMain).
#include "platform/data/SqliteDatabase.h"
#include "userdata/Favourites.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"
#include "userdata/UserSettings.h"
#include "userdata/ViewHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The killed writer cycles over these formulas.
constexpr int Slots = 7;

QString slotName(qint64 index)
{
    return u"方%1"_s.arg(index % Slots);
}

// Note `index`: its number on the first line, then up to some 20 KB, so
// that a save spans pages.
QString noteText(qint64 index)
{
    return u"#%1\n"_s.arg(index)
           + u"第%1稿：桂枝汤调和营卫，解肌发表。\n"_s.arg(index).repeated(1 + int(index * 37 % 400));
}

#ifdef Q_OS_UNIX
// The number a note's first line gives, or -1.
qint64 noteIndex(const QString &text)
{
    bool isNumber = false;
    const qint64 index = text.section(u'\n', 0, 0).mid(1).toLongLong(&isNumber);
    return isNumber ? index : -1;
}
#endif

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

void printNotice(const QString &notice)
{
    say(u"notice "_s + notice);
}

// Saves notes from `first` on for ever, saying each number once saved.
int saveNotes(const QString &path, qint64 first)
{
    UserFile file(path, printNotice);
    Notes notes(file);
    for (qint64 index = first;; ++index) {
        notes.save(slotName(index), noteText(index));
        say(QString::number(index));
    }
}

// Saves ever larger notes until the disk is full, then reads back what it saved.
int fill(const QString &path)
{
    UserFile file(path, printNotice);
    Notes notes(file);
    int saved = 0;
    try {
        for (;; ++saved) {
            notes.save(u"方%1"_s.arg(saved), noteText(saved + 200));
            say(u"saved"_s);
        }
    } catch (const UserError &error) {
        say(u"error "_s + error.message());
    }
    int intact = 0;
    for (int i = 0; i < saved; ++i)
        intact += notes.text(u"方%1"_s.arg(i)) == noteText(i + 200);
    say(u"intact %1"_s.arg(intact));
    return 0;
}

// As a later run: how many notes there are and how many are as saved.
int verify(const QString &path)
{
    UserFile file(path, printNotice);
    int right = 0;
    const QList<Note> notes = Notes(file).list();
    for (const Note &note : notes)
        right += note.text == noteText(note.name.mid(1).toInt() + 200);
    say(u"verified %1 %2"_s.arg(notes.size()).arg(right));
    return 0;
}

// Notes, favourites toggled and history, as one of two instances at once.
int writeMany(const QString &path, const QString &prefix, int count)
{
    UserFile file(path, printNotice);
    ViewHistory history(file);
    history.setKept(true);
    for (int i = 0; i < count; ++i) {
        Notes(file).save(prefix + QString::number(i), noteText(i));
        Favourites(file).toggle(u"共%1"_s.arg(i % 5));
        history.record(prefix + QString::number(i));
    }
    say(u"done"_s);
    return 0;
}

int childMain(const QStringList &arguments)
{
    const QString &mode = arguments[1];
    const QString &path = arguments[2];
    try {
        if (mode == u"--save-notes"_s)
            return saveNotes(path, arguments[3].toLongLong());
        if (mode == u"--fill"_s)
            return fill(path);
        if (mode == u"--verify"_s)
            return verify(path);
        return writeMany(path, arguments[3], arguments[4].toInt());
    } catch (const UserError &error) {
        std::fputs(qPrintable(u"error "_s + error.message() + u'\n'), stderr);
        return 1;
    }
}

const QStringList ChildModes{u"--save-notes"_s, u"--fill"_s, u"--verify"_s, u"--write-many"_s};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file with notes that fill a few pages, closed (its log folded in).
void writeSoundFile(const QString &path)
{
    UserFile file(path);
    for (int i = 0; i < 30; ++i)
        Notes(file).save(u"方%1"_s.arg(i), noteText(i));
}

void overwrite(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestUserFileFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void startChild(QProcess &child, const QStringList &arguments)
    {
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    }

private Q_SLOTS:
    // A writer killed with SIGKILL at random points while it saves: every
    // note it called saved is read back whole by the next run, and the file
    // never needs moving aside.
    void killedWhileSaving()
    {
#ifndef Q_OS_UNIX
        QSKIP("SIGKILL is POSIX's");
#else
        const QString path = m_dir.filePath(u"killed/userdata.sqlite"_s);
        QRandomGenerator random(20240501);
        QList<qint64> lastSaved(Slots, -1);
        for (int round = 0; round < 200; ++round) {
            QProcess child;
            startChild(child, {u"--save-notes"_s, path, QString::number(qint64(round) * 100000)});
            QByteArray output;
            const int wanted = random.bounded(6);
            while (output.count('\n') < wanted && child.waitForReadyRead(10000))
                output += child.readAllStandardOutput();
            QThread::usleep(random.bounded(4000));
            child.kill();
            QVERIFY(child.waitForFinished());
            output += child.readAllStandardOutput();
            QList<QByteArray> lines = output.split('\n');
            lines.removeLast(); // empty, or a number the kill cut short
            for (const QByteArray &line : std::as_const(lines)) {
                QVERIFY2(!line.startsWith("notice"), line.constData());
                lastSaved[line.toLongLong() % Slots] = line.toLongLong();
            }
            QStringList notices;
            UserFile file(path, [&](const QString &notice) { notices.append(notice); });
            for (int slot = 0; slot < Slots; ++slot) {
                const QString text = Notes(file).text(slotName(slot));
                if (lastSaved[slot] < 0 && text.isEmpty())
                    continue;
                const qint64 index = noteIndex(text);
                QVERIFY2(index >= lastSaved[slot], qPrintable(u"round %1, %2"_s.arg(round).arg(slotName(slot))));
                QCOMPARE(text, noteText(index));
            }
            QVERIFY2(notices.isEmpty(), qPrintable(notices.join(u'\n')));
        }
#endif
    }

    void fullDisk_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a full tmpfs") << u"tmpfs"_s;
        QTest::newRow("a file size limit") << u"limit"_s;
    }

    // The save that does not fit fails with a message in Chinese; what was
    // saved before is read back by the same run and by the next.
    void fullDisk()
    {
#ifndef Q_OS_UNIX
        QSKIP("the disk is filled with POSIX tools");
#else
        QFETCH(QString, way);
        QTemporaryDir dir;
        QString script;
        QStringList shell;
        if (way == u"tmpfs"_s) {
            // A tmpfs of its own, in a mount namespace of its own.
            if (QStandardPaths::findExecutable(u"unshare"_s).isEmpty()
                || QProcess::execute(u"unshare"_s, {u"-rm"_s, u"true"_s}) != 0)
                QSKIP("no mount namespace for a tmpfs here (unshare -rm)");
            shell = {u"unshare"_s, u"-rm"_s, u"sh"_s};
            script = u"mount -t tmpfs -o size=192k tmpfs \"$1\" && \"$2\" --fill \"$1/u.sqlite\""_s
                     u" && \"$2\" --verify \"$1/u.sqlite\""_s;
        } else {
            if (QStandardPaths::findExecutable(u"prlimit"_s).isEmpty())
                QSKIP("no prlimit here");
            // A write beyond the limit fails with EFBIG, the signal ignored.
            shell = {u"sh"_s};
            script = u"trap '' XFSZ; prlimit --fsize=196608 \"$2\" --fill \"$1/u.sqlite\""_s
                     u" && \"$2\" --verify \"$1/u.sqlite\""_s;
        }
        const QString program = shell.takeFirst();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program,
                    shell + QStringList{u"-c"_s, script, u"sh"_s, dir.path(), QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 0);
        const int saved = int(output.count(u"saved\n"_s));
        QVERIFY2(saved > 3, qPrintable(output));
        QVERIFY2(output.contains(u"\nerror 无法保存笔记："_s), qPrintable(output));
        if (way == u"tmpfs"_s)
            QVERIFY2(output.contains(u"数据库或磁盘已满"_s), qPrintable(output));
        QVERIFY2(output.contains(u"\nintact %1\n"_s.arg(saved)), qPrintable(output));
        QVERIFY2(output.endsWith(u"\nverified %1 %1\n"_s.arg(saved)), qPrintable(output));
        QVERIFY(!output.contains(u"notice"_s));
#endif
    }

    void damagedFileIsMovedAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("moved");
        QTest::newRow("no database") << u"text"_s << true;
        QTest::newRow("header overwritten") << u"header"_s << true;
        QTest::newRow("page overwritten") << u"page"_s << true;
        QTest::newRow("cut short") << u"cut"_s << true;
        QTest::newRow("empty file: sound") << u"empty"_s << false;
    }

    // Moved aside under a dated name, both paths named in the message, and a
    // fresh file started in its place.
    void damagedFileIsMovedAside()
    {
        QFETCH(QString, damage);
        QFETCH(bool, moved);
        const QDir folder(m_dir.filePath(damage));
        const QString path = folder.filePath(u"userdata.sqlite"_s);
        QVERIFY(QDir().mkpath(folder.path()));
        if (damage == u"text"_s || damage == u"empty"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damage == u"text"_s ? u"这不是数据库。\n"_s.repeated(500).toUtf8() : QByteArray());
        } else {
            writeSoundFile(path);
            if (damage == u"header"_s)
                overwrite(path, 0, QByteArray(16, 'x'));
            else if (damage == u"page"_s)
                overwrite(path, 4096, QByteArray(4096, '\x5a'));
            else
                QVERIFY(QFile::resize(path, QFileInfo(path).size() * 3 / 5));
        }
        const QByteArray damaged = contents(path);

        QStringList notices;
        UserFile file(path, [&](const QString &notice) { notices.append(notice); });
        QVERIFY(notices.isEmpty()); // nothing is opened before it is needed
        Notes(file).save(u"桂枝汤"_s, u"新的笔记"_s);
        UserFile later(path);
        QCOMPARE(Notes(later).text(u"桂枝汤"_s), u"新的笔记"_s);
        const QStringList aside = folder.entryList({u"userdata-损坏-*.sqlite"_s}, QDir::Files);
        QCOMPARE(aside.size(), int(moved));
        QCOMPARE(notices.size(), int(moved));
        if (!moved)
            return;
        const QString asidePath = folder.filePath(aside.first());
        QVERIFY(aside.first().contains(QDate::currentDate().toString(u"yyyyMMdd"_s)));
        QCOMPARE(contents(asidePath), damaged);
        const QString &notice = notices.first();
        QVERIFY2(notice.contains(u"“%1”已损坏"_s.arg(QDir::toNativeSeparators(path)))
                     && notice.contains(u"已将它移到“%1”"_s.arg(QDir::toNativeSeparators(asidePath))),
                 qPrintable(notice));
    }

    // Opened read-only, said so, and never written: what it holds is read,
    // every change refused in Chinese, the history kept in memory.
    void newerFileIsOnlyRead()
    {
        const QString path = m_dir.filePath(u"newer/userdata.sqlite"_s);
        {
            UserFile file(path);
            Notes(file).save(u"桂枝汤"_s, u"旧版写的笔记"_s);
            Favourites(file).add(u"麻黄汤"_s);
            ViewHistory(file).setKept(true);
        }
        {
            SqliteDatabase db(path, SqliteDatabase::Mode::ReadWrite);
            db.exec(u"PRAGMA user_version = 7"_s);
        }
        const QByteArray before = contents(path);
        QStringList notices;
        {
            UserFile file(path, [&](const QString &notice) { notices.append(notice); });
            QCOMPARE(Notes(file).text(u"桂枝汤"_s), u"旧版写的笔记"_s);
            QVERIFY(Favourites(file).contains(u"麻黄汤"_s));
            QVERIFY(file.isReadOnly());
            const QList<std::function<void()>> changes{[&] { Notes(file).save(u"桂枝汤"_s, u"新的"_s); },
                                                       [&] { Favourites(file).toggle(u"麻黄汤"_s); },
                                                       [&] { UserSettings(file).setReadingSize(150); }};
            for (const auto &change : changes) {
                try {
                    change();
                    QFAIL("written");
                } catch (const UserError &error) {
                    QVERIFY2(error.message().contains(u"来自较新版本的本程序，本次只读打开，不能修改"_s),
                             qPrintable(error.message()));
                }
            }
            ViewHistory history(file);
            history.record(u"白虎汤"_s);
            QCOMPARE(history.names(), QStringList{u"白虎汤"_s});
        }
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QDir::toNativeSeparators(path)) && notices.first().contains(u"格式 7"_s),
                 qPrintable(notices.first()));
        QCOMPARE(contents(path), before);
    }

    // Two processes at once: every note of both, each favourite toggled an
    // even number of times in all (a lost toggle would leave it set), the
    // history of both.
    void twoInstancesWriting()
    {
        const QString path = m_dir.filePath(u"two/userdata.sqlite"_s);
        const int count = 60;
        QProcess first;
        QProcess second;
        // ASCII arguments: Windows passes them in its ANSI code page.
        startChild(first, {u"--write-many"_s, path, u"A"_s, QString::number(count)});
        startChild(second, {u"--write-many"_s, path, u"B"_s, QString::number(count)});
        for (QProcess *child : {&first, &second}) {
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitCode(), 0);
            QCOMPARE(child->readAllStandardOutput().trimmed(), QByteArray("done"));
        }
        UserFile file(path);
        for (const QString &prefix : {u"A"_s, u"B"_s})
            for (int i = 0; i < count; ++i)
                QCOMPARE(Notes(file).text(prefix + QString::number(i)), noteText(i));
        QVERIFY(Favourites(file).list().isEmpty());
        QCOMPARE(ViewHistory(file).names().size(), 2 * count);
    }
};

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.size() >= 3 && ChildModes.contains(arguments[1]))
        return childMain(arguments);
    QCoreApplication app(argc, argv);
    TestUserFileFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_user_file_faults.moc"
