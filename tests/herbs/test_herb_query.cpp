// SPDX-License-Identifier: MIT
// Reading a query of herbs: separators, exclusion, doses, names, aliases,
// traditional characters, pinyin (full, initials, ambiguous), descendants,
// and what matched nothing.
#include "HerbFixture.h"

#include "herbs/HerbQuery.h"
#include "herbs/Pinyin.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A query in short: each term as "name" (entries named, with their
// descendants in brackets), "-" for an excluded one, "@6" for a dose; then
// the unmatched names.
QString summary(const HerbQuery &query, const HerbTable &table)
{
    QStringList terms;
    for (const QueryTerm &term : query.terms) {
        QStringList named;
        for (const int entry : term.match.entries)
            named.append(table.entries()[std::size_t(entry)].name);
        QString text = (term.excluded ? u"-"_s : QString()) + (named.isEmpty() ? u"?"_s + term.text : named.join(u'|'));
        if (term.match.covered.size() > term.match.entries.size())
            text += u"+%1"_s.arg(term.match.covered.size() - term.match.entries.size());
        if (term.dose) {
            QStringList grams;
            for (const DoseGrams &reading : term.dose->grams)
                grams.append(QString::number(reading.grams));
            text += u"@"_s + (term.dose->understood() ? grams.join(u'/') : u"?"_s);
        }
        terms.append(text);
    }
    return terms.join(u' ');
}

} // namespace

class TestHerbQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("needsPinyin");
        // Separators: blanks (ASCII and full width), 、 and commas of both widths, semicolons.
        QTest::newRow("blanks") << u"  桂枝 芍药\t甘草　草果 "_s << u"桂枝 芍药+2 甘草+2 草果"_s << false;
        QTest::newRow("、 and commas") << u"桂枝、芍药,甘草，草果；细辛"_s << u"桂枝 芍药+2 甘草+2 草果 细辛"_s
                                       << false;
        // Exclusion, with the sign on the name, apart from it, or full width.
        QTest::newRow("exclusion") << u"桂枝 -草果 - 细辛 －甘遂"_s << u"桂枝 -草果 -细辛 -甘遂"_s << false;
        // Doses: on the name, apart, with g or 克, decimals, full-width digits.
        QTest::newRow("doses") << u"细辛6 桂枝 9g 甘草10克 草果 4.5 芍药１２ｇ"_s
                               << u"细辛@6 桂枝@9 甘草+2@10 草果@4.5 芍药+2@12"_s << false;
        QTest::newRow("dose of an excluded herb") << u"-细辛6 -草果 3g"_s << u"-细辛@6 -草果@3"_s << false;
        // A blank before the unit, other units, classical weights; a dose
        // that is no sensible figure is kept, not understood.
        QTest::newRow("blank before the unit")
            << u"附子 30 克 细辛 6 g 甘草 0.1 kg 草果6 G"_s << u"附子@30 细辛@6 甘草+2@100 草果@6"_s << false;
        QTest::newRow("mg and kg") << u"细辛6Mg 附子0.006kg 甘草 300 毫克"_s << u"细辛@0.006 附子@6 甘草+2@0.3"_s
                                   << false;
        QTest::newRow("classical weights")
            << u"细辛 一钱 麻黄三两 附子钱半 草果 五分"_s << u"细辛@3 ?麻黄三两 附子@4.5 草果@1.5"_s << false;
        QTest::newRow("两 in both eras") << u"桂枝三两 甘草 1斤"_s << u"桂枝@9/90 甘草+2@48/480"_s << false;
        QTest::newRow("no sensible figure")
            << u"附子 infg 细辛 1e+20g 甘草0g 草果 -3g"_s << u"附子@? 细辛@? 甘草+2@? 草果@?"_s << false;
        QTest::newRow("names of numbers and measures are names")
            << u"桂枝 三七 附子 百合 细辛半夏"_s << u"桂枝 ?三七 附子 ?百合 ?细辛半夏"_s << false;
        QTest::newRow("a second dose is no dose of the name") << u"细辛 3g 6g"_s << u"细辛@3 ?6g"_s << false;
        // Marks that show nothing are dropped; control characters that are blanks separate.
        QTest::newRow("invisible marks")
            << u"桂枝\u200B \uFEFF芍\u200D药 细\u202E辛\u200F \U000E0041草果\x01\n甘遂\uFE0F"_s
            << u"桂枝 芍药+2 细辛 草果 甘遂"_s << false;
        // Names, aliases and processed forms; a processed form stands for itself only.
        QTest::newRow("aliases") << u"麦门冬 薯蓣"_s << u"麦冬 山药"_s << false;
        QTest::newRow("processed form") << u"炙甘草 白芍"_s << u"炙甘草 白芍"_s << false;
        QTest::newRow("traditional") << u"麥門冬 桂枝 炙甘艸"_s << u"麦冬 桂枝 ?炙甘艸"_s << false;
        QTest::newRow("unmatched") << u"桂枝 不存在 xyz"_s << u"桂枝 ?不存在 ?xyz"_s << false;
        // Pinyin, full or initials, any case; an ambiguous word names every herb it fits.
        QTest::newRow("full pinyin") << u"GuiZhi shaoyao"_s << u"桂枝 芍药+2"_s << true;
        QTest::newRow("initials") << u"gz zgc"_s << u"桂枝 炙甘草"_s << true;
        QTest::newRow("ambiguous sy") << u"gz sy"_s << u"桂枝 芍药|山药+2"_s << true;
        QTest::newRow("pinyin with dose") << u"xixin6g"_s << u"细辛@6"_s << true;
        QTest::newRow("alias by pinyin") << u"maimendong"_s << u"麦冬"_s << true;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, needsPinyin);
        if (needsPinyin && !Pinyin::available())
            QSKIP("built without ICU: no pinyin table");
        const HerbMatcher matcher(fixtureTable());
        const HerbQuery query = parseHerbQuery(text, matcher);
        QCOMPARE(summary(query, fixtureTable()), expected);
        for (const QueryTerm &term : query.terms)
            QCOMPARE(query.unmatched.contains(term.text), term.match.entries.empty());
    }

    void readingForThePage()
    {
        if (!Pinyin::available())
            QSKIP("built without ICU: no pinyin table");
        const HerbMatcher matcher(fixtureTable());
        const HerbQuery query = parseHerbQuery(u"桂枝 sy 麦门冬 细辛6 -草果 xyz"_s, matcher);
        QCOMPARE(query.reading(),
                 u"桂枝；sy → 芍药（含白芍、赤芍）或山药；麦门冬 → 麦冬；细辛 6g；不含草果；未找到：xyz"_s);
        QCOMPARE(query.included().size(), std::size_t(4));
        QCOMPARE(query.excluded().size(), std::size_t(1));
        QCOMPARE(query.unmatched, QStringList{u"xyz"_s});

        // Each dose as it was read, both readings where the era decides.
        QCOMPARE(parseHerbQuery(u"细辛 一钱 桂枝三两 附子 0.1 kg 草果 infg"_s, matcher).reading(),
                 u"细辛 一钱：3g（一钱按3g）；桂枝 三两：9g（汉制一两约3g）或90g（后世一两约30g）；"
                 "附子 0.1 kg：100g；草果 infg：剂量无法识别"_s);
    }

    // Names past the most a query reads are never looked up, and the reading
    // says which were left, first.
    void readsAtMostSixtyFourNames()
    {
        const HerbMatcher matcher(fixtureTable());
        QStringList names(MaxQueryTerms - 1, u"桂枝"_s);
        names << u"细辛 6g"_s << u"甘草"_s << u"草果 3g"_s << u"xyz"_s;
        const HerbQuery query = parseHerbQuery(names.join(u' '), matcher);
        QCOMPARE(int(query.terms.size()), MaxQueryTerms);
        HerbQuery last;
        last.terms.push_back(query.terms.back());
        QCOMPARE(summary(last, fixtureTable()), u"细辛@6"_s);
        QCOMPARE(query.unread, (QStringList{u"甘草"_s, u"草果"_s, u"3g"_s, u"xyz"_s}));
        QVERIFY(query.unmatched.isEmpty());
        QVERIFY(query.reading().startsWith(u"只查前64味，其余4味未查：甘草、草果、3g、xyz；桂枝；"_s));

        const HerbQuery many = parseHerbQuery(QStringList(MaxQueryTerms + 20, u"桂枝"_s).join(u'、'), matcher);
        QVERIFY(many.reading().startsWith(
            u"只查前64味，其余20味未查：桂枝、桂枝、桂枝、桂枝、桂枝、桂枝、桂枝、桂枝、桂枝、桂枝等；"_s));
    }

    void emptyAndOddInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("separators only") << u" 、,，- "_s;
        QTest::newRow("dose only") << u"6g"_s;
        QTest::newRow("signs") << u"--- ％＄#"_s;
    }

    void emptyAndOddInput()
    {
        QFETCH(QString, text);
        const HerbMatcher matcher(fixtureTable());
        const HerbQuery query = parseHerbQuery(text, matcher);
        QVERIFY(query.included().empty());
    }

    void shippedTableReadsAmbiguousInitials()
    {
        if (!Pinyin::available())
            QSKIP("built without ICU: no pinyin table");
        const HerbTable &table = HerbTable::shipped();
        const HerbMatcher matcher(table);
        const HerbMatch sy = matcher.match(u"sy"_s);
        QCOMPARE(sy.by, HerbMatch::By::Pinyin);
        for (const QString &name : {u"芍药"_s, u"山药"_s})
            QVERIFY2(std::find(sy.entries.begin(), sy.entries.end(), table.resolve(name)) != sy.entries.end(),
                     qPrintable(name));
        const HerbMatch gancao = matcher.match(u"甘草"_s);
        QVERIFY(std::find(gancao.covered.begin(), gancao.covered.end(), table.resolve(u"炙甘草"_s))
                != gancao.covered.end());
        const HerbMatch zhigancao = matcher.match(u"炙甘草"_s);
        QCOMPARE(zhigancao.covered, std::vector<int>{table.resolve(u"炙甘草"_s)});
        QCOMPARE(matcher.match(u"huangbo"_s).entries, std::vector<int>{table.resolve(u"黄柏"_s)});
    }
};

QTEST_GUILESS_MAIN(TestHerbQuery)
#include "test_herb_query.moc"
