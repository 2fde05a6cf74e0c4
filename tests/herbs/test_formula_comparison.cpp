// SPDX-License-Identifier: MIT
// Two formulas compared: forms of one herb through 属 (and aliases) are
// shared, each form shown as written; names not in the table compared as
// written; each herb matched once; the user's names and texts kept verbatim;
// a stored <br> in 功用/主治 turned into a line break.
#include "HerbFixture.h"

#include "herbs/FormulaComparison.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

FormulaDetails formula(const QString &name, const QString &composition, const QString &functions = {},
                       const QString &indications = {})
{
    return FormulaDetails::fromFields(1, name, u"《伤寒论》"_s, composition, functions, indications, checkTable());
}

// Each herb as "name first-dose second-dose", the empty ones left out.
QStringList listed(const std::vector<ComparedHerb> &herbs)
{
    QStringList out;
    for (const ComparedHerb &herb : herbs) {
        QStringList parts{herb.name};
        for (const QString &dose : {herb.firstDose, herb.secondDose})
            if (!dose.isEmpty())
                parts.append(dose);
        out.append(parts.join(u' '));
    }
    return out;
}

} // namespace

class TestFormulaComparison : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void herbsCompared_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("both");
        QTest::addColumn<QStringList>("onlyFirst");
        QTest::addColumn<QStringList>("onlySecond");
        QTest::newRow("raw form and herb")
            << u"生附子一枚（15g） 干姜一两半（9g） 甘草二两（6g）"_s << u"附子一枚（9g） 茯苓三两（9g）"_s
            << QStringList{u"附子 作生附子 一枚（15g） 一枚（9g）"_s}
            << QStringList{u"干姜 一两半（9g）"_s, u"甘草 二两（6g）"_s} << QStringList{u"茯苓 三两（9g）"_s};
        QTest::newRow("two forms of one herb")
            << u"炮附子一枚（3g）"_s << u"制附子二两（6g）"_s
            << QStringList{u"附子 作炮附子 一枚（3g） 作制附子 二两（6g）"_s} << QStringList{} << QStringList{};
        QTest::newRow("alias") << u"薯蓣四两（12g）"_s << u"山药四两（12g）"_s
                               << QStringList{u"山药 作薯蓣 四两（12g） 四两（12g）"_s} << QStringList{}
                               << QStringList{};
        QTest::newRow("processed and plain")
            << u"黄芪一两（30g） 当归身三钱（9g）"_s << u"当归二钱（6g） 炒黄芪五钱（15g）"_s
            << QStringList{u"黄芪 一两（30g） 作炒黄芪 五钱（15g）"_s, u"当归 作当归身 三钱（9g） 二钱（6g）"_s}
            << QStringList{} << QStringList{};
        QTest::newRow("the same form is shown as itself")
            << u"炙甘草二两（6g）"_s << u"炙甘草一两（3g）"_s << QStringList{u"炙甘草 二两（6g） 一两（3g）"_s}
            << QStringList{} << QStringList{};
        QTest::newRow("a form and its herb")
            << u"炙甘草二两（6g）"_s << u"甘草一两"_s << QStringList{u"甘草 作炙甘草 二两（6g） 一两"_s}
            << QStringList{} << QStringList{};
        QTest::newRow("kinds under one herb")
            << u"白芍三两（9g）"_s << u"赤芍三两（9g）"_s << QStringList{u"芍药 作白芍 三两（9g） 作赤芍 三两（9g）"_s}
            << QStringList{} << QStringList{};
        QTest::newRow("names not in the table, as written")
            << u"干姜一两 茯苓"_s << u"干姜三两 茯神"_s << QStringList{u"干姜 一两 三两"_s}
            << QStringList{u"茯苓 用量未载"_s} << QStringList{u"茯神 用量未载"_s};
        QTest::newRow("each herb matched once")
            << u"甘草一两 炙甘草二两"_s << u"甘草三两"_s << QStringList{u"甘草 一两 三两"_s}
            << QStringList{u"炙甘草 二两"_s} << QStringList{};
    }

    void herbsCompared()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const FormulaComparison comparison =
            compareFormulas(formula(u"甲方"_s, first), formula(u"乙方"_s, second), checkTable());
        QTEST(listed(comparison.both), "both");
        QTEST(listed(comparison.onlyFirst), "onlyFirst");
        QTEST(listed(comparison.onlySecond), "onlySecond");
    }

    void namesAndTextsVerbatim()
    {
        const FormulaComparison comparison =
            compareFormulas(formula(u"麻黄%1汤%3"_s, u"麻黄三两 桂枝二两"_s, u"发汗%2解表"_s),
                            formula(u"九味羌活汤"_s, u"细辛一钱"_s, u"祛湿"_s), checkTable());
        QCOMPARE(comparison.summary(),
                 u"麻黄%1汤%3与九味羌活汤：两方共有0味，仅麻黄%1汤%3有2味，仅九味羌活汤有1味。"_s);
        QCOMPARE(comparison.text(), u"组成对比：麻黄%1汤%3 与 九味羌活汤\n"
                                    u"两方共有：\n  （无）\n"
                                    u"仅麻黄%1汤%3有：\n  麻黄 三两\n  桂枝 二两\n"
                                    u"仅九味羌活汤有：\n  细辛 一钱\n"
                                    u"功用：\n  麻黄%1汤%3：发汗%2解表\n  九味羌活汤：祛湿\n"
                                    u"主治：\n  麻黄%1汤%3：\n  九味羌活汤："_s);
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("<br>") << u"温阳化气<br>利水渗湿"_s << u"温阳化气\n利水渗湿"_s;
        QTest::newRow("<BR/> and <br />") << u"一<BR/>二<br />三"_s << u"一\n二\n三"_s;
        QTest::newRow("not a break") << u"a<b>c <brx> <br"_s << u"a<b>c <brx> <br"_s;
    }

    void lineBreaks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const FormulaComparison comparison = compareFormulas(formula(u"五苓散"_s, u"猪苓"_s, stored, stored),
                                                             formula(u"猪苓汤"_s, u"猪苓"_s, stored), checkTable());
        QCOMPARE(comparison.firstFunctions, shown);
        QCOMPARE(comparison.firstIndications, shown);
        QCOMPARE(comparison.secondFunctions, shown);
        QVERIFY(comparison.text().contains(u"五苓散："_s + shown));
    }
};

QTEST_GUILESS_MAIN(TestFormulaComparison)
#include "test_formula_comparison.moc"
