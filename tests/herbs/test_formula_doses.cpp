// SPDX-License-Identifier: MIT
// A formula's doses under the published conversions, over the shipped
// tables: the grams a 剂 and a 服 of known doses, the doses without a
// sourced value shown as such, two schemes side by side, and the check run
// on the grams a 服 with the scheme named in its lines.
#include "catalogue/FormulaRows.h"
#include "herbs/FormulaDoses.h"
#include "herbs/HerbTable.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString MahuangComposition =
    u"麻黄三两（去节，9g） 桂枝二两（去皮，6g） 杏仁七十个（去皮尖，6g） 炙甘草一两（3g）"_s;
const QString MahuangUsage = u"上四味，以水九升，先煮麻黄，减二升，去上沫，内诸药，煮取二升半，去滓，温服八合。"_s;

DosedFormula formula(const QString &name, const QString &source, const QString &composition,
                     const QString &usage = QString())
{
    FormulaRecord record;
    record.number = 1;
    record.name = name;
    record.source = source;
    record.composition = composition;
    record.usage = usage;
    return DosedFormula::fromRecord(record, DoseTables::shipped(), HerbTable::shipped());
}

DoseComparison compared(const DosedFormula &dosed, const QStringList &schemeNames, int servings)
{
    std::vector<const DoseScheme *> schemes;
    for (const QString &name : schemeNames) {
        schemes.push_back(DoseTables::shipped().scheme(name));
        if (!schemes.back())
            qFatal("no scheme %s", qPrintable(name));
    }
    return compareDoses(dosed, schemes, servings, DoseTables::shipped(), HerbTable::shipped());
}

QStringList rowOf(const DoseComparison &comparison, const QString &herb)
{
    for (const QStringList &row : comparison.rows)
        if (row.front() == herb)
            return row;
    return {};
}

QString linesWith(const DoseComparison &comparison, const QString &part)
{
    QStringList found;
    for (const CheckLine &line : comparison.check.lines)
        if (line.text.contains(part))
            found << line.text;
    return found.join(u'\n');
}

} // namespace

class TestFormulaDoses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFormula()
    {
        const DosedFormula dosed = formula(u"麻黄汤"_s, u"《伤寒论》"_s, MahuangComposition, MahuangUsage);
        QCOMPARE(dosed.era, u"东汉"_s);
        QCOMPARE(dosed.herbs.size(), std::size_t(4));
        QCOMPARE(dosed.herbs.front().dose, u"三两"_s);
        QCOMPARE(dosed.herbs.front().grams, 9.0);
        QVERIFY(dosed.herbs.front().entry >= 0);
        // 二升半 over 八合 is no whole number of 服.
        QVERIFY(!dosed.servings);
        const DosedFormula guizhi =
            formula(u"桂枝汤"_s, u"《伤寒论》"_s, u"桂枝三两（9g）"_s, u"微火煮取三升，去滓，适寒温，服一升。"_s);
        QCOMPARE(guizhi.servings->count, 3);
        QVERIFY(formula(u"甲"_s, u"《无此书》"_s, u"麻黄三两"_s).era.isEmpty());
    }

    // 麻黄三两 at 13.8 g a 两 is 41.4 g a 剂, 13.8 g a 服 in three.
    void convertsPerJiAndPerFu_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("servings");
        QTest::addColumn<QString>("herb");
        QTest::addColumn<QStringList>("row"); // 药物, 原方剂量, 教材所注, 每剂, 每服, 药典用量
        QTest::newRow("傅延龄, three 服")
            << u"傅延龄"_s << 3 << u"麻黄"_s
            << QStringList{u"麻黄"_s, u"三两"_s, u"9g"_s, u"41.4g"_s, u"13.8g"_s, u"2～10g"_s};
        QTest::newRow("柯雪帆, three 服")
            << u"柯雪帆"_s << 3 << u"麻黄"_s
            << QStringList{u"麻黄"_s, u"三两"_s, u"9g"_s, u"46.875g"_s, u"15.625g"_s, u"2～10g"_s};
        QTest::newRow("catalogue grams") << u"教材用量"_s << 3 << u"炙甘草"_s
                                         << QStringList{u"炙甘草"_s, u"一两"_s, u"3g"_s, u"3g"_s, u"1g"_s, u"未核"_s};
        QTest::newRow("服 not known") << u"傅延龄"_s << 0 << u"桂枝"_s
                                      << QStringList{u"桂枝"_s,  u"二两"_s,     u"6g"_s,
                                                     u"27.6g"_s, u"服数未知"_s, u"3～10g"_s};
        QTest::newRow("several published values")
            << u"柯雪帆"_s << 2 << u"杏仁"_s
            << QStringList{u"杏仁"_s,       u"七十个"_s,     u"6g"_s,
                           u"28g（2说）"_s, u"14g（2说）"_s, u"5～10g（生品入煎剂后下）"_s};
    }

    void convertsPerJiAndPerFu()
    {
        QFETCH(QString, scheme);
        QFETCH(int, servings);
        QFETCH(QString, herb);
        QFETCH(QStringList, row);
        const DoseComparison comparison =
            compared(formula(u"麻黄汤"_s, u"《伤寒论》"_s, MahuangComposition), {scheme}, servings);
        QCOMPARE(rowOf(comparison, herb).mid(0, 6), row);
        QVERIFY(rowOf(comparison, herb).back().contains(herb == u"杏仁" ? u"郝万山"_s : scheme));
    }

    // A dose without a sourced value under a scheme is shown as such, with
    // why, and never converted; the check says it went unchecked.
    void unsourcedDosesAreShownAsSuch_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("composition");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("why");
        QTest::newRow("汉 has no 钱") << u"柯雪帆"_s << u"《伤寒论》"_s << u"麻黄三钱（9g）"_s << u"无出处数值"_s
                                      << u"“钱”在柯雪帆中无有据之值"_s;
        QTest::newRow("丘光明 unverified")
            << u"丘光明"_s << u"《伤寒论》"_s << u"麻黄三两（9g）"_s << u"无出处数值"_s << u"在丘光明中无有据之值"_s;
        QTest::newRow("no measure of the herb")
            << u"傅延龄"_s << u"《伤寒论》"_s << u"麻黄一把"_s << u"无出处数值"_s << u"“麻黄把”在傅延龄中无有据之值"_s;
        QTest::newRow("another era") << u"柯雪帆"_s << u"《太平惠民和剂局方》"_s << u"麻黄三两（9g）"_s << u"不适用"_s
                                     << u"柯雪帆不适用于宋之书"_s;
        QTest::newRow("book not listed") << u"傅延龄"_s << u"《无此书》"_s << u"麻黄三两（9g）"_s << u"出处时代未核"_s
                                         << u"出处之时代未核"_s;
        QTest::newRow("no catalogue grams")
            << u"教材用量"_s << u"《伤寒论》"_s << u"大枣十二枚（擘，3枚）"_s << u"组成未注克数"_s << u"组成未注克数"_s;
    }

    void unsourcedDosesAreShownAsSuch()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, source);
        QFETCH(QString, composition);
        QFETCH(QString, cell);
        QFETCH(QString, why);
        const DoseComparison comparison = compared(formula(u"甲"_s, source, composition), {scheme}, 3);
        const QStringList row = comparison.rows.front();
        QCOMPARE(row[3], cell);
        QCOMPARE(row[4], u"—"_s);
        QVERIFY2(row.back().contains(why), qPrintable(row.back()));
        const QString line = linesWith(comparison, u"未按%1折算（"_s.arg(scheme));
        QVERIFY2(line.startsWith(u"【未核】用量：麻黄 ") || line.startsWith(u"【未核】用量：大枣 "),
                 qPrintable(comparison.check.text()));
        QVERIFY2(line.contains(why), qPrintable(line));
        QVERIFY(!comparison.check.text().contains(u"未输入剂量"));
        QVERIFY(comparison.summary.contains(u"1味未折算"));
    }

    void twoSchemesSideBySide()
    {
        const DoseComparison comparison =
            compared(formula(u"麻黄汤"_s, u"《伤寒论》"_s, MahuangComposition), {u"傅延龄"_s, u"柯雪帆"_s}, 3);
        QCOMPARE(comparison.headers,
                 (QStringList{u"药物"_s, u"原方剂量"_s, u"教材所注"_s, u"傅延龄·每剂"_s, u"傅延龄·每服（3服）"_s,
                              u"柯雪帆·每剂"_s, u"柯雪帆·每服（3服）"_s, u"药典用量"_s, u"折算依据"_s}));
        const QStringList mahuang = rowOf(comparison, u"麻黄"_s);
        QCOMPARE(mahuang.mid(3, 4), (QStringList{u"41.4g"_s, u"13.8g"_s, u"46.875g"_s, u"15.625g"_s}));
        QCOMPARE(mahuang.back(), u"按傅延龄 一两≈13.8g；按柯雪帆 一两≈15.625g"_s);
        QVERIFY(rowOf(comparison, u"杏仁"_s).back().contains(u"柯雪帆：按杏仁百粒（郝万山）"));
        // The check reads the first scheme only.
        QVERIFY(!comparison.check.text().contains(u"柯雪帆"));
    }

    // The check on the grams a 服, each dose line naming the scheme.
    void checksTheGramsAFu_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("servings");
        QTest::addColumn<QString>("line"); // a part of 麻黄's dose line
        QTest::addColumn<bool>("above");
        QTest::newRow("傅延龄 three 服") << u"傅延龄"_s << 3
                                         << u"用量：麻黄 三两：13.8g（按傅延龄 一两≈13.8g，分3服，每服约13.8g），"
                                            u"超出药典用量 2～10g"_s
                                         << true;
        QTest::newRow("服 not known") << u"傅延龄"_s << 0 << u"41.4g（按傅延龄 一两≈13.8g，服数未明，以一剂计41.4g）"_s
                                      << true;
        QTest::newRow("3 g a 两, within") << u"一两折今约一钱"_s << 3
                                          << u"麻黄 三两：3g（按一两折今约一钱 一两≈3g，分3服，每服约3g），在药典用量 "
                                             u"2～10g 之内"_s
                                          << false;
    }

    void checksTheGramsAFu()
    {
        QFETCH(QString, scheme);
        QFETCH(int, servings);
        QFETCH(QString, line);
        QFETCH(bool, above);
        const DoseComparison comparison =
            compared(formula(u"麻黄汤"_s, u"《伤寒论》"_s, MahuangComposition), {scheme}, servings);
        const QString found = linesWith(comparison, u"用量：麻黄 "_s);
        QVERIFY2(found.contains(line), qPrintable(comparison.check.text()));
        QCOMPARE(found.startsWith(u"【警示】"), above);
        QVERIFY(comparison.heading.contains(scheme));
        // Every dose line names the scheme.
        for (const CheckLine &checkLine : comparison.check.lines)
            if (checkLine.kind == CheckLine::Kind::Dose)
                QVERIFY2(checkLine.text.contains(scheme), qPrintable(checkLine.text));
        QVERIFY(comparison.text().contains(comparison.heading + u'\n' + comparison.check.text()));
    }
};

QTEST_GUILESS_MAIN(TestFormulaDoses)
#include "test_formula_doses.moc"
