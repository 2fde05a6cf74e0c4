// SPDX-License-Identifier: MIT
// What the user's file keeps: favourites, the history in both of its ways,
// notes and settings, read back by a later run and by a second instance; and
// that a user who keeps nothing gets no file at all.
#include "platform/data/SqliteDatabase.h"
#include "userdata/ExchangeFile.h"
#include "userdata/Favourites.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"
#include "userdata/UserFilePath.h"
#include "userdata/UserSettings.h"
#include "userdata/ViewHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList names(const QList<Favourite> &favourites)
{
    QStringList result;
    for (const Favourite &favourite : favourites)
        result.append(favourite.name);
    return result;
}

} // namespace

class TestUserData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path; // in a folder that does not exist yet
    std::unique_ptr<UserFile> m_file;

    // A new run of the program over the same file.
    UserFile &restart()
    {
        m_file = std::make_unique<UserFile>(m_path);
        return *m_file;
    }

private Q_SLOTS:
    void init()
    {
        m_path = m_dir.filePath(u"run%1/用户 数据/userdata.sqlite"_s.arg(QDateTime::currentMSecsSinceEpoch()));
        restart();
    }

    // Every read, and every write that leaves things as they are, leaves the
    // disk alone: no file, no folder.
    void readingMakesNoFile()
    {
        UserFile &file = *m_file;
        Favourites favourites(file);
        Notes notes(file);
        UserSettings settings(file);
        ViewHistory history(file);
        QVERIFY(!favourites.contains(u"桂枝汤"_s));
        QVERIFY(favourites.list().isEmpty());
        favourites.remove(u"桂枝汤"_s);
        QVERIFY(notes.text(u"桂枝汤"_s).isEmpty());
        QVERIFY(notes.list().isEmpty());
        notes.save(u"桂枝汤"_s, {});
        QCOMPARE(settings.readingSize(), MinReadingSize);
        settings.setReadingSize(MinReadingSize);
        QVERIFY(!settings.keepHistory());
        history.setKept(false);
        history.record(u"桂枝汤"_s);
        history.record(u"麻黄汤"_s);
        QCOMPARE(history.names(), (QStringList{u"麻黄汤"_s, u"桂枝汤"_s}));
        QVERIFY(!file.isReadOnly());
        QVERIFY(!file.reader());
        exportFavouritesAndNotes(file, m_dir.filePath(u"导出.txt"_s));
        QVERIFY(!QFileInfo::exists(QFileInfo(m_path).absolutePath()));
    }

    void firstKeepingMakesTheFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("favourite") << u"favourite"_s;
        QTest::newRow("note") << u"note"_s;
        QTest::newRow("reading size") << u"size"_s;
        QTest::newRow("keep history") << u"history"_s;
    }

    void firstKeepingMakesTheFile()
    {
        QFETCH(QString, what);
        if (what == u"favourite"_s)
            Favourites(*m_file).add(u"桂枝汤"_s);
        else if (what == u"note"_s)
            Notes(*m_file).save(u"桂枝汤"_s, u"汗出恶风"_s);
        else if (what == u"size"_s)
            UserSettings(*m_file).setReadingSize(150);
        else
            ViewHistory(*m_file).setKept(true);
        QVERIFY(QFileInfo(m_path).isFile());
        restart();
        QVERIFY(m_file->reader());
        QVERIFY(!m_file->isReadOnly());
    }

    void favourites()
    {
        Favourites favourites(*m_file);
        favourites.add(u"桂枝汤"_s);
        favourites.add(u"麻黄汤"_s);
        QVERIFY(favourites.toggle(u"小柴胡汤"_s));
        const qint64 first = favourites.list().constLast().addedAt;
        favourites.add(u"桂枝汤"_s); // already there: keeps its place and time
        QVERIFY(!favourites.toggle(u"麻黄汤"_s));
        favourites.remove(u"没有这个方"_s);
        QCOMPARE(names(favourites.list()), (QStringList{u"小柴胡汤"_s, u"桂枝汤"_s}));
        QCOMPARE(favourites.list().constLast().addedAt, first);
        QVERIFY(qAbs(first - QDateTime::currentSecsSinceEpoch()) < 600);

        Favourites later(restart());
        QVERIFY(later.contains(u"桂枝汤"_s));
        QVERIFY(!later.contains(u"麻黄汤"_s));
        later.remove(u"桂枝汤"_s);
        QCOMPARE(names(Favourites(restart()).list()), QStringList{u"小柴胡汤"_s});
    }

    void historyOrder_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QStringList>("viewed");
        QTest::addColumn<QStringList>("listed");
        for (const bool kept : {false, true}) {
            const char *way = kept ? "kept" : "run only";
            QTest::addRow("%s: newest first", way)
                << kept << QStringList{u"甲"_s, u"乙"_s, u"丙"_s} << QStringList{u"丙"_s, u"乙"_s, u"甲"_s};
            QTest::addRow("%s: viewed again moves up", way)
                << kept << QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"甲"_s} << QStringList{u"甲"_s, u"丙"_s, u"乙"_s};
            QTest::addRow("%s: viewed twice in a row", way)
                << kept << QStringList{u"甲"_s, u"乙"_s, u"乙"_s} << QStringList{u"乙"_s, u"甲"_s};
        }
    }

    void historyOrder()
    {
        QFETCH(bool, kept);
        QFETCH(QStringList, viewed);
        QFETCH(QStringList, listed);
        ViewHistory history(*m_file);
        history.setKept(kept);
        for (const QString &name : viewed)
            history.record(name);
        QCOMPARE(history.names(), listed);
        // The next run finds it only when it is kept.
        QCOMPARE(ViewHistory(restart()).names(), kept ? listed : QStringList());
        QCOMPARE(QFileInfo::exists(m_path), kept);
    }

    void historyKeepsItsLimit()
    {
        for (const bool kept : {false, true}) {
            ViewHistory history(restart());
            history.setKept(kept);
            for (int i = 0; i < HistoryLimit + 5; ++i)
                history.record(QString::number(i));
            const QStringList names = history.names();
            QCOMPARE(names.size(), HistoryLimit);
            QCOMPARE(names.first(), QString::number(HistoryLimit + 4));
            QCOMPARE(names.last(), QString::number(5));
        }
    }

    // Turned on, the run's views go into the file in their order; turned
    // off, the file's go, while this run still lists them.
    void historyTurnedOnAndOff()
    {
        ViewHistory history(*m_file);
        history.record(u"甲"_s);
        history.record(u"乙"_s);
        history.setKept(true);
        history.record(u"丙"_s);
        const QStringList listed{u"丙"_s, u"乙"_s, u"甲"_s};
        QCOMPARE(history.names(), listed);
        ViewHistory later(restart());
        QVERIFY(later.isKept());
        QCOMPARE(later.names(), listed);
        later.setKept(false);
        QCOMPARE(later.names(), listed);
        later.record(u"丁"_s);
        QCOMPARE(later.names().first(), u"丁"_s);
        ViewHistory third(restart());
        QVERIFY(!third.isKept());
        QVERIFY(third.names().isEmpty());
        SqliteDatabase db(m_path, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement rows(db, u"SELECT count(*) FROM history"_s);
        QVERIFY(rows.step());
        QCOMPARE(rows.integer(0), 0);
    }

    void notes()
    {
        Notes notes(*m_file);
        const QString longNote = u"太阳病，头痛发热，汗出恶风。\n"_s.repeated(40000);
        notes.save(u"桂枝汤"_s, u"第一稿"_s);
        notes.save(u"桂枝汤"_s, u"  调和营卫\n\n# 不是注释\n"_s);
        notes.save(u"麻黄汤"_s, longNote);
        notes.save(u"小柴胡汤"_s, u"和解少阳"_s);
        notes.save(u"小柴胡汤"_s, {});
        Notes later(restart());
        QCOMPARE(later.text(u"桂枝汤"_s), u"  调和营卫\n\n# 不是注释\n"_s);
        QCOMPARE(later.text(u"麻黄汤"_s), longNote);
        QVERIFY(later.text(u"小柴胡汤"_s).isEmpty());
        const QList<Note> listed = later.list();
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].name, u"桂枝汤"_s);
        QCOMPARE(listed[1].name, u"麻黄汤"_s);
        QVERIFY(listed[0].changedAt > 0);
    }

    void readingSize_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("kept");
        QTest::newRow("within") << 150 << 150;
        QTest::newRow("largest") << 200 << 200;
        QTest::newRow("below") << 50 << 100;
        QTest::newRow("above") << 250 << 200;
    }

    void readingSize()
    {
        QFETCH(int, set);
        QFETCH(int, kept);
        UserSettings(*m_file).setReadingSize(120);
        UserSettings(*m_file).setReadingSize(set);
        QCOMPARE(UserSettings(restart()).readingSize(), kept);
    }

    // A value edited by hand outside the range, or no number, is read within it.
    void readingSizeFromTheFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("too large") << u"900"_s << 200;
        QTest::newRow("too small") << u"-5"_s << 100;
        QTest::newRow("no number") << u"大"_s << 100;
    }

    void readingSizeFromTheFile()
    {
        QFETCH(QString, stored);
        QFETCH(int, read);
        UserSettings(*m_file).setReadingSize(150);
        m_file.reset();
        {
            SqliteDatabase db(m_path, SqliteDatabase::Mode::ReadWrite);
            SqliteStatement update(db, u"UPDATE setting SET value = ? WHERE key = 'reading_size'"_s);
            update.bind(1, stored);
            update.step();
        }
        QCOMPARE(UserSettings(restart()).readingSize(), read);
    }

    // Two instances over one file: each sees what the other committed at its
    // next read, also when it started before there was a file.
    void twoInstancesShareTheFile()
    {
        UserFile first(m_path);
        UserFile second(m_path);
        QVERIFY(!second.reader());
        Notes(first).save(u"桂枝汤"_s, u"甲写的"_s);
        QCOMPARE(Notes(second).text(u"桂枝汤"_s), u"甲写的"_s);
        Favourites(second).add(u"麻黄汤"_s);
        QVERIFY(Favourites(first).contains(u"麻黄汤"_s));
        UserSettings(first).setReadingSize(180);
        QCOMPARE(UserSettings(second).readingSize(), 180);
        ViewHistory(second).setKept(true);
        ViewHistory(first).record(u"桂枝汤"_s);
        QCOMPARE(ViewHistory(second).names(), QStringList{u"桂枝汤"_s});
    }

    void fileLivesInTheUsersDataFolder()
    {
#ifndef Q_OS_LINUX
        QSKIP("the folder is named by XDG_DATA_HOME on Linux alone");
#else
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        const QString path = userFilePath();
        qputenv("XDG_DATA_HOME", before);
        QCOMPARE(path, m_dir.filePath(u"chengxin-bencao/userdata.sqlite"_s));
#endif
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"chengxin-bencao"_s);
    TestUserData test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_user_data.moc"
