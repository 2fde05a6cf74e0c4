// SPDX-License-Identifier: MIT
// The favourites and notes as a text a person edits: every note comes back
// as it was written, a bad line is named by its line, and an import merges
// without losing anything.
#include "catalogue/FieldRecords.h"
#include "userdata/ExchangeFile.h"
#include "userdata/ExchangeText.h"
#include "userdata/Favourites.h"
#include "userdata/LineEscape.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString writeText(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    return file.fileName();
}

} // namespace

class TestNoteExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void notesComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("one line") << u"汗出恶风"_s;
        QTest::newRow("lines and blank lines") << u"第一行\n\n\n第四行\n"_s;
        QTest::newRow("comment and record marks") << u"# 不是注释\n方名: 不是记录\n\n收藏: 是"_s;
        QTest::newRow("colons") << u"时间：三日: 每日一剂::"_s;
        QTest::newRow("backslashes") << u"C:\\notes\\n 不是换行 \\u0041 \\"_s;
        QTest::newRow("blanks at the ends") << u"  前后有空格 \t"_s;
        QTest::newRow("ideographic space at the ends") << u"\u3000缩进\u3000"_s;
        QTest::newRow("only blanks") << u"   "_s;
        QTest::newRow("CRLF and a lone CR") << u"一\r\n二\r三"_s;
        QTest::newRow("control characters") << u"\u0001\u001F\u007F"_s;
        QTest::newRow("beyond the BMP") << u"𠮷𡘙"_s;
        QTest::newRow("very long") << u"太阳病，发热汗出者，此为荣弱卫强，故使汗出。# : \\\n"_s.repeated(20000);
    }

    // Through the text alone, and through files between two users' files.
    void notesComeBackAsWritten()
    {
        QFETCH(QString, note);
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        const QString value = escapeLine(note);
        QVERIFY(!value.contains(u'\n') && !value.contains(u'\r'));
        QCOMPARE(value.trimmed(), value);
        const QString text = exchangeText({{u"桂枝汤"_s, true, 1714528800, note, 0}}, QDateTime::currentDateTime());
        const QList<ExchangeRecord> records = readExchangeText(text, u"a.txt"_s);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].note, note);

        UserFile mine(m_dir.filePath(tag + u"-mine.sqlite"_s));
        Notes(mine).save(u"桂枝汤"_s, note);
        Favourites(mine).add(u"麻黄汤"_s);
        const QString exported = m_dir.filePath(tag + u".txt"_s);
        exportFavouritesAndNotes(mine, exported);
        UserFile theirs(m_dir.filePath(tag + u"-theirs.sqlite"_s));
        const ImportSummary summary = importFavouritesAndNotes(theirs, exported);
        QCOMPARE(summary.favourites, 1);
        QCOMPARE(summary.notes, 1);
        QCOMPARE(Notes(theirs).text(u"桂枝汤"_s), note);
        QCOMPARE(Favourites(theirs).list(), Favourites(mine).list());
        QVERIFY(!Favourites(theirs).contains(u"桂枝汤"_s));
    }

    // The text a person reads: comments saying how, one field a line.
    void exportReadsAsText()
    {
        UserFile file(m_dir.filePath(u"readable.sqlite"_s));
        Favourites(file).add(u"桂枝汤"_s);
        Notes(file).save(u"桂枝汤"_s, u"调和营卫\n解肌发表"_s);
        Notes(file).save(u"白虎汤"_s, u"清热"_s);
        const QString exported = m_dir.filePath(u"readable.txt"_s);
        exportFavouritesAndNotes(file, exported);
        const QString text = readSourceText(exported);
        QVERIFY(text.startsWith(u"# 澄心本草：收藏与笔记"_s));
        QVERIFY(text.contains(u"\n方名: 桂枝汤\n收藏: 20"_s));
        QVERIFY(text.contains(u"\n笔记: 调和营卫\\n解肌发表\n\n方名: 白虎汤\n笔记: 清热\n"_s));
        QVERIFY(!text.contains(u"收藏: 是"_s));
    }

    void badLinesAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString head = u"# 注释\n\n方名: 桂枝汤\n收藏: 是\n\n方名: 麻黄汤\n"_s; // six lines
        QTest::newRow("no colon") << head + u"笔记 发汗\n"_s << 7 << u"应为“字段: 值”"_s;
        QTest::newRow("full-width colon") << head + u"笔记：发汗\n"_s << 7 << u"应为“字段: 值”"_s;
        QTest::newRow("unknown field") << head + u"功效: 发汗\n"_s << 7 << u"未知字段“功效”"_s;
        QTest::newRow("record not begun") << u"笔记: 发汗\n"_s << 1 << u"记录须以“方名”开头"_s;
        QTest::newRow("field twice") << head + u"笔记: 一\n笔记: 二\n"_s << 8 << u"字段“笔记”重复"_s;
        QTest::newRow("bad escape") << head + u"笔记: 发汗\\q\n"_s << 7 << u"无效的转义“\\q”"_s;
        QTest::newRow("backslash at the end") << head + u"笔记: 发汗\\\n"_s << 7 << u"行末的“\\”后缺少转义字符"_s;
        QTest::newRow("short \\u") << head + u"笔记: \\u12G4\n"_s << 7 << u"“\\u”后应有四位十六进制数字"_s;
        QTest::newRow("bad time") << head + u"收藏: 昨天\n"_s << 7 << u"收藏的时间“昨天”无法识别"_s;
        QTest::newRow("empty name") << head + u"\n方名:\n"_s << 8 << u"方名为空"_s;
        QTest::newRow("name twice") << head + u"\n方名: 桂枝汤\n"_s << 8 << u"方名“桂枝汤”重复，第 3 行已有"_s;
        QTest::newRow("control character") << head + u"笔记: 发\u0007汗\n"_s << 7 << u"含有控制字符 U+0007"_s;
    }

    // The message names the file and the line; nothing of the file is
    // imported, and no user's file is made.
    void badLinesAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        const QString path = writeText(m_dir, u"bad.txt"_s, text);
        UserFile file(m_dir.filePath(u"bad.sqlite"_s));
        try {
            importFavouritesAndNotes(file, path);
            QFAIL("no error");
        } catch (const SourceError &error) {
            const QString place = u"%1:%2: "_s.arg(path).arg(line);
            QVERIFY2(error.message().startsWith(place) && error.message().contains(message),
                     qPrintable(error.message()));
        }
        QVERIFY(!QFileInfo::exists(file.fileName()));
    }

    void mergedNote_data()
    {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("imported");
        QTest::addColumn<QString>("kept");
        QTest::newRow("none yet") << QString() << u"新"_s << u"新"_s;
        QTest::newRow("nothing imported") << u"旧"_s << QString() << u"旧"_s;
        QTest::newRow("the same") << u"同"_s << u"同"_s << u"同"_s;
        QTest::newRow("mine holds it") << u"一\n二"_s << u"二"_s << u"一\n二"_s;
        QTest::newRow("imported holds mine") << u"一"_s << u"一\n二"_s << u"一\n二"_s;
        QTest::newRow("different") << u"甲"_s << u"乙"_s << u"甲\n\n——分隔——\n乙"_s;
    }

    void mergedNote()
    {
        QFETCH(QString, mine);
        QFETCH(QString, imported);
        QFETCH(QString, kept);
        QCOMPARE(::mergedNote(mine, imported, u"——分隔——"_s), kept);
    }

    // Favourites united (the earlier time kept), notes merged; the same file
    // imported again changes nothing.
    void importMerges()
    {
        UserFile file(m_dir.filePath(u"merge.sqlite"_s));
        Favourites favourites(file);
        Notes notes(file);
        favourites.add(u"桂枝汤"_s);
        notes.save(u"桂枝汤"_s, u"我的笔记"_s);
        notes.save(u"麻黄汤"_s, u"相同"_s);
        notes.save(u"白虎汤"_s, u"清热"_s);
        const QString path = writeText(m_dir, u"他人的笔记.txt"_s, uR"(方名: 桂枝汤
收藏: 2001-02-03T04:05:06+08:00
笔记: 别人的笔记

方名: 小柴胡汤
收藏: 是

方名: 麻黄汤
笔记: 相同

方名: 白虎汤
笔记: 清热\n生津

方名: 四逆汤
笔记: 回阳救逆
)"_s);
        ImportSummary summary = importFavouritesAndNotes(file, path);
        QCOMPARE(summary.favourites, 1);
        QCOMPARE(summary.notes, 2);
        QCOMPARE(summary.joined, 1);
        QVERIFY(summary.text().contains(u"两者都已保留"_s));
        const QString joined = notes.text(u"桂枝汤"_s);
        QVERIFY2(joined.startsWith(u"我的笔记\n\n——以下导入自“他人的笔记.txt”"_s)
                     && joined.endsWith(u"——\n别人的笔记"_s),
                 qPrintable(joined));
        QCOMPARE(notes.text(u"白虎汤"_s), u"清热\n生津"_s);
        QCOMPARE(notes.text(u"四逆汤"_s), u"回阳救逆"_s);
        QCOMPARE(favourites.list().size(), 2);
        QCOMPARE(favourites.list().constLast(), (Favourite{u"桂枝汤"_s, 981144306}));

        summary = importFavouritesAndNotes(file, path);
        QCOMPARE(summary.favourites + summary.notes + summary.joined, 0);
        QCOMPARE(notes.text(u"桂枝汤"_s), joined);
    }
};

QTEST_GUILESS_MAIN(TestNoteExchange)

#include "test_note_exchange.moc"
