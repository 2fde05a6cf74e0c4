// SPDX-License-Identifier: MIT
// Building the catalogue from its source: every bad record is refused with
// a message naming its file and record, and no database is left behind.
#include "catalogue/CatalogueBuilder.h"
#include "catalogue/CompositionText.h"
#include "platform/data/FileReplace.h"
#include "platform/data/SqliteDatabase.h"
#include "tests/support/NonRegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const std::string Key = "123456";

QString goodRecord(const QString &name)
{
    return u"方名: %1\n出处: 《伤寒论》\n分类: 解表剂·辛温解表\n组成: 麻黄三两（9g） 桂枝二两（6g）\n"
           u"方诀: 麻黄汤中用桂枝\n功用: 发汗解表\n"_s.arg(name);
}

} // namespace

class TestCatalogueBuilder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeSource(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(text.toUtf8());
        return path;
    }

private Q_SLOTS:
    void buildsAndVerifies()
    {
        const QString source = writeSource(u"good.txt"_s, u"# 解表剂\n"_s + goodRecord(u"麻黄汤"_s) + u"\n\n"_s
                                                              + u"方名: 桂枝汤\r\n组成: 桂枝三两（9g）\r\n"_s);
        const QString out = m_dir.filePath(u"good.db"_s);
        QCOMPARE(buildCatalogue(source, out, Key), 2);
        QCOMPARE(verifyCatalogue(out, Key), QStringList());

        {
            SqliteDatabase db(out, SqliteDatabase::Mode::ReadOnly);
            SqliteStatement rows(db, u"SELECT 编号, 方名, 出处, 组成 FROM data ORDER BY 编号"_s);
            QVERIFY(rows.step());
            QCOMPARE(rows.integer(0), 1);
            QCOMPARE(rows.text(1), u"麻黄汤"_s);
            QCOMPARE(rows.text(3).size() % 16, 0); // stored enciphered, whole blocks
            QVERIFY(!rows.text(3).contains(u"麻"_s));
            QVERIFY(rows.step());
            QCOMPARE(rows.text(1), u"桂枝汤"_s);
            QVERIFY(rows.isNull(2)); // a field left out is NULL
        }

        // A wrong key or a damaged composition is found by verify.
        QVERIFY(!verifyCatalogue(out, "654321").isEmpty());
        {
            SqliteDatabase writable(out, SqliteDatabase::Mode::ReadWrite);
            writable.exec(u"UPDATE data SET 组成 = 'XYZ' WHERE 编号 = 2"_s);
        }
        const QStringList problems = verifyCatalogue(out, Key);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0].contains(u"桂枝汤"_s));
    }

    void rejectsBadRecords_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("no colon") << goodRecord(u"甲"_s) + u"主治 无冒号\n"_s << u"应为“字段: 值”"_s;
        QTest::newRow("unknown field") << goodRecord(u"甲"_s) + u"药名: 甲\n"_s << u"未知字段“药名”"_s;
        QTest::newRow("no name first") << u"出处: 《伤寒论》\n方名: 甲\n"_s << u"须以“方名”开头"_s;
        QTest::newRow("field twice") << goodRecord(u"甲"_s) + u"功用: 又一\n"_s << u"字段“功用”重复"_s;
        QTest::newRow("empty name") << u"方名:\n出处: 《伤寒论》\n"_s << u"方名为空"_s;
        QTest::newRow("duplicate name") << goodRecord(u"甲"_s) + u"\n"_s + goodRecord(u"甲"_s) << u"方名重复"_s;
        QTest::newRow("duplicate by case") << goodRecord(u"Ab"_s) + u"\n"_s + goodRecord(u"aB"_s) << u"方名重复"_s;
        QTest::newRow("long name") << goodRecord(QString(51, u'名')) << u"方名 有 51 字，超过 50 字"_s;
        QTest::newRow("long source") << u"方名: 甲\n出处: %1\n"_s.arg(QString(21, u'书')) << u"出处 有 21 字"_s;
        QTest::newRow("long usage") << u"方名: 甲\n用法: %1\n"_s.arg(QString(256, u'煎')) << u"用法 有 256 字"_s;
        QTest::newRow("non-GBK composition") << u"方名: 甲\n组成: 麻黄😀\n"_s << u"GBK"_s;
        QTest::newRow("zero in composition")
            << u"方名: 甲\n组成: 麻黄"_s + QChar(0) + u"桂枝\n"_s << u"控制字符 U+0000"_s;
        QTest::newRow("empty composition") << u"方名: 甲\n组成:\n"_s << u"组成为空"_s;
        QTest::newRow("blank composition") << u"方名: 甲\n组成: \u3000\n"_s << u"组成为空"_s;
        // Lone CRs would make one record of the whole file.
        QTest::newRow("CR line ends") << u"方名: 辰汤\r组成: 桂枝\r"_s << u":1: 含有控制字符 U+000D"_s;
        QTest::newRow("control in name") << u"方名: 甲\u0007\n"_s << u"控制字符 U+0007"_s;
    }

    void rejectsBadRecords()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        const QString file = writeSource(u"bad.txt"_s, source);
        const QString out = m_dir.filePath(u"bad.db"_s);
        QFile::remove(out);
        try {
            buildCatalogue(file, out, Key);
            QFAIL("the build accepted a bad record");
        } catch (const SourceError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
            QVERIFY2(error.message().startsWith(file + u':'), qPrintable(error.message()));
        }
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(out + u".partial"_s));
    }

    void leavesAnOutputThatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
#ifdef Q_OS_UNIX
        QTest::newRow("pipe") << u"pipe"_s;
#endif
        QTest::newRow("folder") << u"folder"_s;
#ifdef Q_OS_UNIX // a link made by QFile::link on Windows is a shortcut file
        QTest::newRow("link to a file") << u"link"_s;
        QTest::newRow("dangling link") << u"dangling"_s;
#endif
    }

    void leavesAnOutputThatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        const QString source = writeSource(u"one.txt"_s, goodRecord(u"甲"_s));
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.db"_s);
        const QString target = dir.filePath(u"target"_s);
        QVERIFY(makeNonRegularFile(kind, out, target, "kept"));
        if (kind == u"folder"_s) {
            QFile inside(out + u"/kept"_s);
            QVERIFY(inside.open(QIODevice::WriteOnly));
        }
        const QString before = fileKind(out);

        // Through the library and through the command-line tool alike.
        try {
            buildCatalogue(source, out, Key);
            QFAIL("the build replaced what was at the output");
        } catch (const SourceError &error) {
            QVERIFY2(error.message().startsWith(out + u':') && error.message().contains(u"不是普通文件"_s),
                     qPrintable(error.message()));
        }
        QProcess tool;
        tool.start(QStringLiteral(CATALOGUE_TOOL), {u"build"_s, source, out});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(u"不是普通文件"_s));

        QCOMPARE(fileKind(out), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 kind == u"link"_s ? 2 : 1); // no partial output beside it
        if (kind == u"folder"_s)
            QVERIFY(QFile::exists(out + u"/kept"_s));
        if (kind == u"link"_s) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
    }

    void refusesAnOutputThatIsASource_data()
    {
        QTest::addColumn<QString>("sourceName"); // a file, or a folder when it ends with "/"
        QTest::addColumn<QString>("outName");
        QTest::newRow("the source file") << u"same.txt"_s << u"same.txt"_s;
        QTest::newRow("a source among others") << u"src/"_s << u"src/out.txt"_s;
        QTest::newRow("upper-case extension") << u"src/"_s << u"src/OUT.TXT"_s;
        QTest::newRow("in a subfolder") << u"src/"_s << u"src/herbs/out.txt"_s;
    }

    void refusesAnOutputThatIsASource()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, outName);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"src/herbs"_s));
        const QString record = goodRecord(u"甲"_s);
        const auto write = [&](const QString &name) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(record.toUtf8());
        };
        write(sourceName.endsWith(u'/') ? sourceName + u"a.txt"_s : sourceName);
        const QString source = dir.filePath(sourceName);
        const QString out = dir.filePath(outName);
        QVERIFY(isReadAsSource(out, source));
        QVERIFY_THROWS_EXCEPTION(SourceError, buildCatalogue(source, out, Key));
        QProcess tool;
        tool.start(QStringLiteral(CATALOGUE_TOOL), {u"build"_s, source, out});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        // The source is untouched and no database joined the sources.
        if (!sourceName.endsWith(u'/')) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), record.toUtf8());
        } else {
            QVERIFY(!QFile::exists(out));
        }
        // Beside the source folder, or with another extension inside it, is fine.
        QVERIFY(!isReadAsSource(dir.filePath(u"out.txt"_s), dir.filePath(u"src"_s)));
        QVERIFY(!isReadAsSource(dir.filePath(u"src/out.db"_s), dir.filePath(u"src"_s)));
    }

    void replacesAnExistingCatalogueInOneStep()
    {
        const QString first = writeSource(u"first.txt"_s, goodRecord(u"甲"_s));
        const QString second = writeSource(u"second.txt"_s, goodRecord(u"乙"_s) + u"\n"_s + goodRecord(u"丙"_s));
        const QString out = m_dir.filePath(u"replaced.db"_s);
        QCOMPARE(buildCatalogue(first, out, Key), 1);
        QCOMPARE(buildCatalogue(second, out, Key), 2);
        QCOMPARE(verifyCatalogue(out, Key), QStringList());
        QVERIFY(!QFile::exists(out + u".partial"_s));

        // The platform's replace: an existing target is replaced, the source gone.
        const QString from = m_dir.filePath(u"from.bin"_s);
        const QString to = m_dir.filePath(u"to.bin"_s);
        for (const auto &[path, bytes] : {std::pair{from, QByteArray("new")}, std::pair{to, QByteArray("old")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(replaceFile(from, to), QString());
        QVERIFY(!QFile::exists(from));
        QFile replaced(to);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), QByteArray("new"));
        QVERIFY(!replaceFile(from, to).isEmpty()); // nothing left to move: a failure, reported
    }

    void refusesSourcesThatAreNotRegularFiles()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs /dev/zero and symbolic links");
#else
        // Read to the end, /dev/zero would exhaust memory.
        QVERIFY_THROWS_EXCEPTION(SourceError, readCatalogueSource(u"/dev/zero"_s));
        QTemporaryDir source;
        QFile file(source.filePath(u"a.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(goodRecord(u"甲"_s).toUtf8());
        file.close();
        QVERIFY(QFile::link(u"/dev/zero"_s, source.filePath(u"b.txt"_s)));
        try {
            readCatalogueSource(source.path());
            QFAIL("a link to a device was read as a source");
        } catch (const SourceError &error) {
            QVERIFY2(error.message().contains(u"b.txt: 不是普通文件"_s), qPrintable(error.message()));
        }
#endif
    }

    void refusesAnOversizedSource()
    {
        QByteArray big = goodRecord(u"甲"_s).toUtf8() + "\n# ";
        big.append(QByteArray(MaxSourceFileBytes - big.size() + 1, 'x'));
        const QString path = m_dir.filePath(u"big.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(big);
        file.close();
        try {
            readSourceFile(path);
            QFAIL("an oversized source was read");
        } catch (const SourceError &error) {
            QVERIFY2(error.message().contains(u"超过 16 MiB"_s), qPrintable(error.message()));
        }
        QVERIFY(file.resize(MaxSourceFileBytes)); // at the limit it is read
        QCOMPARE(readSourceFile(path).size(), 1);
        QFile::remove(path);
    }

    void refusesASourceWithoutRecords_data()
    {
        QTest::addColumn<QString>("content"); // of the one source file; none for an empty folder
        QTest::newRow("empty folder") << QString();
        QTest::newRow("only a heading") << u"# 解表剂\n\n"_s;
        QTest::newRow("empty file") << u""_s;
    }

    void refusesASourceWithoutRecords()
    {
        QFETCH(QString, content);
        QTemporaryDir source;
        if (!content.isNull()) {
            QFile file(source.filePath(u"empty.txt"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        const QString out = m_dir.filePath(u"none.db"_s);
        QFile::remove(out);
        try {
            buildCatalogue(source.path(), out, Key);
            QFAIL("the build accepted a source without records");
        } catch (const SourceError &error) {
            QVERIFY2(error.message().contains(u"没有任何记录"_s), qPrintable(error.message()));
        }
        QProcess tool;
        tool.start(QStringLiteral(CATALOGUE_TOOL), {u"build"_s, source.path(), out});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardOutput().isEmpty());
        QVERIFY(!QFile::exists(out));
    }

    // The tool checks the herb table beside the catalogue source before
    // it builds: a bad herb record fails the build, naming file and line, and
    // so does a missing or empty table, and a composition naming a herb the
    // table lacks.
    void toolChecksTheHerbTable_data()
    {
        QTest::addColumn<QString>("herbs"); // null: no herbs folder
        QTest::addColumn<QString>("error"); // empty: the build succeeds
        const QString herb = u"药名: %1\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s;
        const QString both = herb.arg(u"麻黄"_s) + u"\n"_s + herb.arg(u"桂枝"_s);
        QTest::newRow("good") << both << QString();
        QTest::newRow("bad dose") << u"# 药物表\n药名: 麻黄\n毒性: 未核\n用量: 二至九钱\n孕妇: 未核\n"_s
                                  << u"/herbs/herbs.txt:4: "_s;
        QTest::newRow("unknown field") << u"药名: 麻黄\n功效: 发汗\n"_s << u"/herbs/herbs.txt:2: "_s;
        QTest::newRow("herb not in the table")
            << herb.arg(u"麻黄"_s) << u"/01.txt:1: 方名“麻黄汤”：组成中的“桂枝”不在药物表中"_s;
        QTest::newRow("no herbs folder") << QString() << u"/herbs: 缺少药物表文件夹"_s;
        QTest::newRow("no herbs in it") << u"# 药物表\n"_s << u"/herbs: 药物表中没有药物"_s;
    }

    void toolChecksTheHerbTable()
    {
        QFETCH(QString, herbs);
        QFETCH(QString, error);
        QTemporaryDir source;
        QList<std::pair<QString, QString>> files{{u"01.txt"_s, goodRecord(u"麻黄汤"_s)}};
        if (!herbs.isNull()) {
            QVERIFY(QDir(source.path()).mkdir(u"herbs"_s));
            files.append({u"herbs/herbs.txt"_s, herbs});
        }
        for (const auto &[name, text] : std::as_const(files)) {
            QFile file(source.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        const QString out = m_dir.filePath(u"herbs.db"_s);
        QFile::remove(out);
        QProcess tool;
        tool.start(QStringLiteral(CATALOGUE_TOOL), {u"build"_s, source.path(), out});
        QVERIFY(tool.waitForFinished());
        const QString errors = QString::fromUtf8(tool.readAllStandardError());
        if (error.isEmpty()) {
            QCOMPARE(tool.exitCode(), 0);
            QVERIFY(QFile::exists(out));
        } else {
            QCOMPARE(tool.exitCode(), 1);
            QVERIFY2(errors.contains(error), qPrintable(errors));
            QVERIFY(!QFile::exists(out));
        }
    }

    void verifyNamesEveryBadRow()
    {
        QString text;
        for (const QString &name : {u"甲方"_s, u"乙方"_s, u"丙方"_s, u"丁方"_s})
            text += goodRecord(name) + u"\n"_s;
        const QString out = m_dir.filePath(u"rows.db"_s);
        QFile::remove(out);
        QCOMPARE(buildCatalogue(writeSource(u"rows.txt"_s, text), out, Key), 4);
        {
            // 乙方: cipher text under another key, which deciphers to bytes
            // that are no GBK text; 丁方: not cipher text.
            SqliteDatabase db(out, SqliteDatabase::Mode::ReadWrite);
            db.exec(u"UPDATE data SET 组成 = 'XYZ' WHERE 方名 = '丁方'"_s);
            QString foreign;
            for (int i = 0;
                 foreign.isEmpty() || !decipherComposition(foreign, Key).contains(QChar::ReplacementCharacter); ++i)
                foreign = encipherComposition(u"麻黄三两（9g） 桂枝二两（6g）"_s, std::to_string(700000 + i));
            db.exec(u"UPDATE data SET 组成 = '%1' WHERE 方名 = '乙方'"_s.arg(foreign));
        }
        const QStringList problems = verifyCatalogue(out, Key);
        QCOMPARE(problems.size(), 2);
        QVERIFY2(problems[0].startsWith(u"编号 2（方名“乙方”）："_s), qPrintable(problems[0]));
        QVERIFY2(problems[1].startsWith(u"编号 4（方名“丁方”）："_s), qPrintable(problems[1]));

        // Under the wrong key every row fails, and the report says so.
        const QStringList wrongKey = verifyCatalogue(out, "654321");
        QCOMPARE(wrongKey.size(), 5);
        for (int row = 0; row < 4; ++row)
            QVERIFY2(wrongKey[row].startsWith(u"编号 %1（"_s.arg(row + 1)), qPrintable(wrongKey[row]));
        QVERIFY2(wrongKey[4].contains(u"密钥不对"_s), qPrintable(wrongKey[4]));
    }

    void rejectsInvalidUtf8()
    {
        const QString file = m_dir.filePath(u"latin1.txt"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xB7\xBD\xC3\xFB: \xC2\xE9\n"); // GBK bytes, not UTF-8
        f.close();
        QVERIFY_THROWS_EXCEPTION(SourceError, buildCatalogue(file, m_dir.filePath(u"x.db"_s), Key));
    }

    // The tool's faults are told in Chinese, each naming what it concerns.
    void toolNamesItsFaults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // part of standard error
        const QString garbage = writeSource(u"garbage.db"_s, u"这不是数据库"_s);
        QTest::newRow("empty key") << QStringList{u"encipher"_s, u"--key"_s, QString()} << QByteArray("麻黄") << 2
                                   << u"密钥须为六位 ASCII 数字"_s;
        QTest::newRow("Chinese key") << QStringList{u"encipher"_s, u"--key"_s, u"中文密钥"_s} << QByteArray("麻黄") << 2
                                     << u"密钥须为六位 ASCII 数字"_s;
        QTest::newRow("nothing to encipher")
            << QStringList{u"encipher"_s} << QByteArray("\n") << 1 << u"bencao-catalogue: "_s;
        QTest::newRow("does not decipher") << QStringList{u"decipher"_s} << QByteArray("not hex") << 1 << u"无法解密"_s;
        QTest::newRow("usage") << QStringList{u"frobnicate"_s} << QByteArray() << 2 << u"用法："_s;
        QTest::newRow("garbage database")
            << QStringList{u"verify"_s, garbage} << QByteArray() << 1 << garbage + u": "_s;
#ifdef Q_OS_UNIX
        const QString pipe = m_dir.filePath(u"pipe.db"_s);
        QFile::remove(pipe);
        makeNonRegularFile(u"pipe"_s, pipe, QString());
        QTest::newRow("pipe as database")
            << QStringList{u"verify"_s, pipe} << QByteArray() << 1 << pipe + u": 不是普通文件"_s;
#endif
    }

    void toolNamesItsFaults()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, said);
        QProcess tool;
        tool.start(QStringLiteral(CATALOGUE_TOOL), args);
        tool.write(input);
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), status);
        const QString errors = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(errors.contains(said), qPrintable(errors));
        // Nothing English beyond the tool's own name, its commands and the paths.
        QString rest = errors;
        for (const QString &known :
             args
                 + QStringList{u"bencao-catalogue"_s, u"build"_s, u"verify"_s, u"encipher"_s, u"decipher"_s, u"--key"_s,
                               u"herbs/*.txt"_s, u"ASCII"_s, u"UTF-8"_s})
            if (!known.isEmpty())
                rest.remove(known);
        static const QRegularExpression word(u"[A-Za-z]{3,}(?![^（]*）)"_s); // SQLite's own words in brackets aside
        QVERIFY2(!word.match(rest).hasMatch(), qPrintable(errors));
    }

    void commandLineTool()
    {
        const auto run = [](const QStringList &args, const QByteArray &input = {}) {
            QProcess tool;
            // As text: the tool ends its lines as the system does.
            tool.start(QStringLiteral(CATALOGUE_TOOL), args, QIODevice::ReadWrite | QIODevice::Text);
            tool.write(input);
            tool.closeWriteChannel();
            tool.waitForFinished();
            return std::pair{tool.exitCode(), tool.readAllStandardOutput()};
        };
        const auto [encipherStatus, stored] = run({u"encipher"_s, u"--key"_s, u"111111"_s}, "麻黄三两（9g）\n");
        QCOMPARE(encipherStatus, 0);
        const auto [decipherStatus, plain] = run({u"decipher"_s, u"--key"_s, u"111111"_s}, stored);
        QCOMPARE(decipherStatus, 0);
        QCOMPARE(QString::fromUtf8(plain), u"麻黄三两（9g）\n"_s);
        QCOMPARE(run({u"decipher"_s}, "not hex").first, 1);
        QCOMPARE(run({u"encipher"_s}, "\n").first, 1); // an empty composition is no composition

        const QString bad = writeSource(u"tool-bad.txt"_s, u"方名:\n"_s);
        const QString out = m_dir.filePath(u"tool.db"_s);
        QCOMPARE(run({u"build"_s, bad, out}).first, 1);
        QVERIFY(!QFile::exists(out));
        const QString good = writeSource(u"tool-good.txt"_s, goodRecord(u"甲"_s));
        QCOMPARE(run({u"build"_s, good, out}).first, 0);
        QCOMPARE(run({u"verify"_s, out}).first, 0);
        QCOMPARE(run({u"verify"_s, out, u"--key"_s, u"000000"_s}).first, 1);
        QCOMPARE(run({u"frobnicate"_s}).first, 2);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueBuilder)
#include "test_catalogue_builder.moc"
