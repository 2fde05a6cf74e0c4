// SPDX-License-Identifier: MIT
// The one reader of the "字段: 值" source format, as the catalogue source and
// the herb table both use it: its guards and the place it names.
#include "catalogue/CatalogueSource.h"
#include "catalogue/FieldRecords.h"
#include "tests/support/NonRegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QList<FieldRecordKind> Kinds{{u"药名"_s, {u"药名"_s, u"依据"_s}}, {u"配伍禁忌"_s, {u"配伍禁忌"_s, u"甲"_s}}};

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

} // namespace

class TestFieldRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsRecordsWithTheirLines()
    {
        // A byte-order mark and CRLF line ends, as editors on Windows write
        // them, are read as plain text.
        const QString text = u"\uFEFF# 注释\r\n药名: 甲药\r\n依据: 某书\r\n\r\n配伍禁忌: 十八反\r\n甲: 甲药\r\n"_s;
        const QList<FieldRecord> records = parseFieldRecords(text, u"a.txt"_s, Kinds);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].kind(), u"药名"_s);
        QCOMPARE(*records[0].value(u"药名"_s), u"甲药"_s);
        QCOMPARE(*records[0].value(u"依据"_s), u"某书"_s);
        QCOMPARE(records[0].lineOf(u"依据"_s), 3);
        QCOMPARE(records[1].line, 5);
        QCOMPARE(records[1].lineOf(u"依据"_s), 5); // left out: the record's own line
        QVERIFY(!records[1].value(u"依据"_s));
    }

    void refusesBadLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString head = u"药名: 甲药\n"_s;
        QTest::newRow("lone CR in a value") << head + u"依据: 某书\r又一行\n"_s << 2 << u"含有控制字符 U+000D"_s;
        QTest::newRow("NUL") << head + u"依据: 某\u0000书\n"_s << 2 << u"含有控制字符 U+0000"_s;
        QTest::newRow("no colon") << head + u"依据 某书\n"_s << 2 << u"应为“字段: 值”"_s;
        QTest::newRow("field of another kind") << head + u"甲: 乙药\n"_s << 2 << u"未知字段“甲”"_s;
        QTest::newRow("unknown field") << head + u"功效: 解表\n"_s << 2 << u"未知字段“功效”"_s;
        QTest::newRow("twice") << head + u"药名: 乙药\n"_s << 2 << u"药名“甲药”：字段“药名”重复"_s;
        QTest::newRow("record not begun") << u"依据: 某书\n"_s << 1 << u"记录须以“药名”或“配伍禁忌”开头"_s;
    }

    void refusesBadLines()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            parseFieldRecords(text, u"a.txt"_s, Kinds);
            QFAIL("no error");
        } catch (const SourceError &error) {
            QVERIFY2(error.message() == u"a.txt:%1: %2"_s.arg(line).arg(message), qPrintable(error.message()));
        }
    }

    void refusesWhatIsNoSourceText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder named *.txt") << u"folder"_s << u"不是普通文件"_s;
#ifdef Q_OS_UNIX // a link made by QFile::link on Windows is a shortcut file
        QTest::newRow("pipe") << u"pipe"_s << u"不是普通文件"_s;
        QTest::newRow("dangling link") << u"dangling"_s << u"不是普通文件"_s;
        QTest::newRow("link to a device") << u"device"_s << u"不是普通文件"_s;
#endif
        QTest::newRow("not UTF-8") << u"gbk"_s << u"不是有效的 UTF-8 文本"_s;
    }

    // Every *.txt entry of a folder is read or refused, never skipped, and
    // nothing is read without end.
    void refusesWhatIsNoSourceText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(!writeFile(dir, u"a.txt"_s, "# 注释\n").isEmpty());
        const QString path = dir.filePath(u"zz.txt"_s);
        if (kind == u"gbk"_s)
            QVERIFY(!writeFile(dir, u"zz.txt"_s, "\xd2\xa9\xc3\xfb: \xbc\xd7\n").isEmpty());
        else if (kind == u"device"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        else
            QVERIFY(makeNonRegularFile(kind, path, dir.filePath(u"elsewhere"_s)));
        const QStringList files = sourceFiles(dir.path());
        QCOMPARE(files.size(), 2);
        try {
            for (const QString &file : files)
                readSourceText(file);
            QFAIL("no error");
        } catch (const SourceError &error) {
            QCOMPARE(error.message(), u"%1: %2"_s.arg(path, message));
        }
        // The catalogue source reader goes through the same guards.
        QVERIFY_THROWS_EXCEPTION(SourceError, readCatalogueSource(dir.path()));
    }

    void refusesAFileTooLarge()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"big.txt"_s, QByteArray(MaxSourceFileBytes + 1, '#'));
        QVERIFY(!path.isEmpty());
        QVERIFY_THROWS_EXCEPTION(SourceError, readSourceText(path));
    }
};

QTEST_GUILESS_MAIN(TestFieldRecords)
#include "test_field_records.moc"
