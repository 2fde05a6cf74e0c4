// SPDX-License-Identifier: MIT
// One herb's facts as the herb pages show them: 性味与归经, 毒性, 用量 and 孕妇
// with their source cited by work and entry only, 未核 said as unchecked,
// and every rule that names the herb (through its group or the herb it is a
// form of) with the herbs it must not be used with, its kind and its source;
// over the shipped table, every rule shows in the facts of every herb it
// names, and no copy or address reaches the text.
#include "HerbFixture.h"

#include "herbs/HerbFacts.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const char16_t *const NatureHerb = uR"(
药名: 试温药
性味: 辛，温。归肺、脾经。
毒性: 无
用量: 3～9g
孕妇: 无
依据: 《试验书》“试温药”(副本 example.org/shiwenyao.html)
)";

const HerbTable &factsTable()
{
    static const HerbTable table = HerbTable::fromSources({{QString::fromUtf16(FixtureHerbs), u"fixture.txt"_s},
                                                           {QString::fromUtf16(CheckHerbs), u"check.txt"_s},
                                                           {QString::fromUtf16(NatureHerb), u"nature.txt"_s}});
    return table;
}

} // namespace

class TestHerbFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aHerbsFactsAreSaidWithTheirSources_data()
    {
        QTest::addColumn<QString>("herb");
        QTest::addColumn<QStringList>("lines"); // lines the text holds, each whole
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("附子: graded, in a group, named by a monograph's pair")
            << u"附子"_s
            << QStringList{u"性味与归经：药物表未载"_s,
                           u"毒性：有毒"_s,
                           u"用量：3～15g"_s,
                           u"孕妇：孕妇慎用"_s,
                           u"以上依据：《中国药典》2020年版一部“附子”"_s,
                           u"十八反：不宜与半夏同用（乌头类反半夏）。依据：《中药学》十八反"_s,
                           u"不宜同用：不宜与半夏同用（半夏不宜与附子、草乌同用）。依据：《中国药典》2020年版一部“半夏”"_s}
            << QStringList{u"example.org"_s, u"副本"_s};
        QTest::newRow("生附子: a form takes its herb's rules")
            << u"生附子"_s
            << QStringList{u"生附子（属附子）"_s, u"毒性：有大毒"_s, u"孕妇：孕妇禁用"_s,
                           u"用量：未核（药典用量尚未核对）"_s,
                           u"十八反：不宜与半夏同用（乌头类反半夏）。依据：《中药学》十八反"_s}
            << QStringList{};
        QTest::newRow("半夏: its own monograph's pair, as written")
            << u"半夏"_s
            << QStringList{u"十八反：不宜与乌头类同用（乌头类反半夏）。依据：《中药学》十八反"_s,
                           u"不宜同用：不宜与附子、草乌同用。依据：《中国药典》2020年版一部“半夏”"_s}
            << QStringList{};
        QTest::newRow("红参: through its herb's group")
            << u"红参"_s << QStringList{u"十八反：不宜与藜芦同用（藜芦反诸参、细辛、芍药类）。依据：《中药学》十八反"_s}
            << QStringList{};
        QTest::newRow("母丁香: 十九畏 through 丁香")
            << u"母丁香"_s << QStringList{u"十九畏：不宜与郁金同用（丁香畏郁金）。依据：《中药学》十九畏"_s}
            << QStringList{};
        QTest::newRow("大枣: nothing verified")
            << u"大枣"_s
            << QStringList{u"毒性：未核（尚未核对药典，不可视为无毒）"_s, u"孕妇：未核（尚未核对药典，不可视为安全）"_s,
                           u"用量：未核（药典用量尚未核对）"_s, u"以上依据：药物表未注依据"_s,
                           u"配伍禁忌：药物表所载十八反、十九畏及药典“不宜同用”中未见此药。"_s}
            << QStringList{u"毒性：无"_s, u"孕妇：无"_s};
        QTest::newRow("试温药: its 性味与归经")
            << u"试温药"_s
            << QStringList{u"性味与归经：辛，温。归肺、脾经。"_s, u"毒性：无（所据未言有毒）"_s,
                           u"孕妇：无（所据未言孕妇禁用、忌用或慎用）"_s, u"以上依据：《试验书》“试温药”"_s}
            << QStringList{u"example.org"_s};
    }

    void aHerbsFactsAreSaidWithTheirSources()
    {
        QFETCH(QString, herb);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        const int entry = factsTable().resolve(herb);
        QVERIFY(entry >= 0);
        const QString text = herbFactsText(entry, factsTable());
        const QStringList shown = text.split(u'\n');
        QVERIFY2(shown.front().startsWith(herb), qPrintable(text));
        for (const QString &line : lines)
            QVERIFY2(shown.contains(line), qPrintable(line + u"\n---\n"_s + text));
        for (const QString &word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word + u"\n---\n"_s + text));
    }

    // Each herb a rule of the shipped table names shows that rule, cited;
    // no herb's facts carry a copy's remarks or a web address.
    void everyShippedRuleShowsInTheFactsOfEachHerbItNames()
    {
        const HerbTable &table = HerbTable::shipped();
        QHash<int, QString> facts;
        const auto factsOf = [&](int entry) -> const QString & {
            if (!facts.contains(entry))
                facts.insert(entry, herbFactsText(entry, table));
            return facts[entry];
        };
        for (const IncompatibilityRule &rule : table.rules()) {
            QStringList sides = rule.second;
            sides.prepend(rule.first);
            for (const QString &side : sides)
                for (const int entry : ruleSideMembers(side, table))
                    QVERIFY2(factsOf(entry).contains(u"。依据："_s + ruleCitation(rule)),
                             qPrintable(rule.file + u':' + QString::number(rule.line) + u"\n" + factsOf(entry)));
        }
        for (int entry = 0; entry < int(table.entries().size()); ++entry) {
            const QString &text = factsOf(entry);
            QVERIFY2(!text.contains(u"://"_s) && !text.contains(u"副本"_s), qPrintable(text));
            const QString toxicity = toxicityWord(table.entries()[std::size_t(entry)].toxicity);
            QVERIFY2(toxicity.isEmpty() || text.contains(u"毒性："_s + toxicity), qPrintable(text));
        }
    }
};

QTEST_APPLESS_MAIN(TestHerbFacts)
#include "test_herb_facts.moc"
