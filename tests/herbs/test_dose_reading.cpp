// SPDX-License-Identifier: MIT
// The one dose reader: every unit and way of writing a dose to its grams,
// the classical weights with their conventions, what is no sensible figure
// and what is no dose at all; the figure and unit of classical doses; the
// metric ranges and counts of compositions.
#include "herbs/DoseReading.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A reading in short: "6" for a metric figure, "9@汉制一两约3g 90@后世一两约30g"
// for a classical one, "?" when not understood, "none" when no dose at all.
QString summary(const std::optional<DoseReading> &dose)
{
    if (!dose)
        return u"none"_s;
    if (!dose->understood())
        return u"?"_s;
    QStringList readings;
    for (const DoseGrams &reading : dose->grams)
        readings.append(QString::number(reading.grams)
                        + (reading.convention.isEmpty() ? QString() : u'@' + reading.convention));
    return readings.join(u' ');
}

} // namespace

class TestDoseReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Grams: every way of writing the unit, and none.
        QTest::newRow("bare figure") << u"6"_s << u"6"_s;
        QTest::newRow("g") << u"6g"_s << u"6"_s;
        QTest::newRow("blank before g") << u"6 g"_s << u"6"_s;
        QTest::newRow("G") << u"6G"_s << u"6"_s;
        QTest::newRow("full width") << u"６ｇ"_s << u"6"_s;
        QTest::newRow("克") << u"6克"_s << u"6"_s;
        QTest::newRow("blank before 克") << u" 6 克 "_s << u"6"_s;
        QTest::newRow("ideographic blank") << u"6　g"_s << u"6"_s;
        QTest::newRow("Arabic-Indic digit") << u"٦g"_s << u"6"_s;
        QTest::newRow("Chinese number, metric unit") << u"六克"_s << u"6"_s;
        QTest::newRow("decimal") << u"0.5g"_s << u"0.5"_s;
        QTest::newRow("point first") << u".5g"_s << u"0.5"_s;
        QTest::newRow("full-width point") << u"０．５ｇ"_s << u"0.5"_s;
        // Milligrams and kilograms.
        QTest::newRow("mg") << u"300mg"_s << u"0.3"_s;
        QTest::newRow("Mg apart") << u"300 Mg"_s << u"0.3"_s;
        QTest::newRow("MG") << u"300MG"_s << u"0.3"_s;
        QTest::newRow("毫克") << u"300毫克"_s << u"0.3"_s;
        QTest::newRow("kg") << u"0.1kg"_s << u"100"_s;
        QTest::newRow("kg apart") << u"0.1 kg"_s << u"100"_s;
        QTest::newRow("KG, a few grams") << u"0.006KG"_s << u"6"_s;
        QTest::newRow("千克") << u"0.006千克"_s << u"6"_s;
        QTest::newRow("公斤") << u"0.01公斤"_s << u"10"_s;
        QTest::newRow("㎏ sign") << u"0.5㎏"_s << u"500"_s;
        // Classical weights, at their stated conventions.
        QTest::newRow("一钱") << u"一钱"_s << u"3@一钱按3g"_s;
        QTest::newRow("钱半") << u"钱半"_s << u"4.5@一钱按3g"_s;
        QTest::newRow("二钱半") << u"二钱半"_s << u"7.5@一钱按3g"_s;
        QTest::newRow("1.5钱") << u"1.5钱"_s << u"4.5@一钱按3g"_s;
        QTest::newRow("五分") << u"五分"_s << u"1.5@一分按0.3g"_s;
        QTest::newRow("三两") << u"三两"_s << u"9@汉制一两约3g 90@后世一两约30g"_s;
        QTest::newRow("2两") << u"2两"_s << u"6@汉制一两约3g 60@后世一两约30g"_s;
        QTest::newRow("半两") << u"半两"_s << u"1.5@汉制一两约3g 15@后世一两约30g"_s;
        QTest::newRow("两半") << u"两半"_s << u"4.5@汉制一两约3g 45@后世一两约30g"_s;
        QTest::newRow("1斤") << u"1斤"_s << u"48@汉制一两约3g 480@后世一两约30g"_s;
        QTest::newRow("十二钱") << u"十二钱"_s << u"36@一钱按3g"_s;
        QTest::newRow("二钱五分") << u"二钱五分"_s << u"7.5@一钱按3g"_s;
        QTest::newRow("一两六铢") << u"一两六铢"_s << u"3.75@汉制一两约3g 37.5@后世一两约30g"_s;
        // Shaped like a dose, but no sensible figure.
        QTest::newRow("inf") << u"inf"_s << u"?"_s;
        QTest::newRow("infg") << u"INFg"_s << u"?"_s;
        QTest::newRow("nan") << u"nan"_s << u"?"_s;
        QTest::newRow("exponent") << u"1e+20g"_s << u"?"_s;
        QTest::newRow("small exponent") << u"1e1g"_s << u"?"_s;
        QTest::newRow("zero") << u"0g"_s << u"?"_s;
        QTest::newRow("negative") << u"-3g"_s << u"?"_s;
        QTest::newRow("beyond 1000 g") << u"1e3kg"_s << u"?"_s;
        QTest::newRow("6千克 is 6000 g") << u"6千克"_s << u"?"_s;
        QTest::newRow("3斤 beyond in one era") << u"3斤"_s << u"?"_s;
        QTest::newRow("too many digits") << QString(400, u'9') + u"g"_s << u"?"_s;
        QTest::newRow("range") << u"3～6g"_s << u"?"_s;
        QTest::newRow("classical range") << u"一两至二两"_s << u"?"_s;
        QTest::newRow("count") << u"3枚"_s << u"?"_s;
        QTest::newRow("weight without a convention") << u"3厘"_s << u"?"_s;
        // No dose at all.
        QTest::newRow("empty") << QString() << u"none"_s;
        QTest::newRow("unit alone") << u"g"_s << u"none"_s;
        QTest::newRow("Chinese number alone") << u"六"_s << u"none"_s;
        QTest::newRow("name of numerals") << u"三七"_s << u"none"_s;
        QTest::newRow("name of a number and a measure") << u"百合"_s << u"none"_s;
        QTest::newRow("name starting with 半") << u"半夏"_s << u"none"_s;
        QTest::newRow("words after the unit") << u"6g以上"_s << u"none"_s;
        QTest::newRow("point last") << u"9.g"_s << u"none"_s;
        QTest::newRow("unknown unit") << u"6lb"_s << u"none"_s;
    }

    void reads()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<DoseReading> dose = readDose(text);
        QCOMPARE(summary(dose), expected);
        if (dose)
            QCOMPARE(dose->written, text.trimmed());
    }

    // The figure and unit of a classical dose, which a conversion scheme
    // then turns into grams.
    void readsClassicalDoses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("unit"); // empty: not read
        QTest::newRow("三两") << u"三两"_s << 3.0 << 3.0 << u"两"_s;
        QTest::newRow("半升") << u"半升"_s << 0.5 << 0.5 << u"升"_s;
        QTest::newRow("十二枚") << u"十二枚"_s << 12.0 << 12.0 << u"枚"_s;
        QTest::newRow("一两半") << u"一两半"_s << 1.5 << 1.5 << u"两"_s;
        QTest::newRow("钱半") << u"钱半"_s << 1.5 << 1.5 << u"钱"_s;
        QTest::newRow("升半") << u"升半"_s << 1.5 << 1.5 << u"升"_s;
        QTest::newRow("二钱五分") << u"二钱五分"_s << 2.5 << 2.5 << u"钱"_s;
        QTest::newRow("一两五钱") << u"一两五钱"_s << 1.5 << 1.5 << u"两"_s;
        QTest::newRow("三斤二两") << u"三斤二两"_s << 3.125 << 3.125 << u"斤"_s;
        QTest::newRow("一两六铢") << u"一两六铢"_s << 1.25 << 1.25 << u"两"_s;
        QTest::newRow("三百枚") << u"三百枚"_s << 300.0 << 300.0 << u"枚"_s;
        QTest::newRow("七十个") << u"七十个"_s << 70.0 << 70.0 << u"个"_s;
        QTest::newRow("五分至七分") << u"五分至七分"_s << 5.0 << 7.0 << u"分"_s;
        QTest::newRow("二至三钱") << u"二至三钱"_s << 2.0 << 3.0 << u"钱"_s;
        QTest::newRow("钱半至三钱") << u"钱半至三钱"_s << 1.5 << 3.0 << u"钱"_s;
        QTest::newRow("一两半至二两") << u"一两半至二两"_s << 1.5 << 2.0 << u"两"_s;
        QTest::newRow("a dash, full width") << u"３～５两"_s << 3.0 << 5.0 << u"两"_s;
        QTest::newRow("一方寸匕") << u"一方寸匕"_s << 1.0 << 1.0 << u"方寸匕"_s;
        QTest::newRow("metric") << u"9g"_s << 9.0 << 9.0 << u"g"_s;
        QTest::newRow("alternatives") << u"二分或三分"_s << 0.0 << 0.0 << QString();
        QTest::newRow("两 and 分 joined") << u"一两一分"_s << 0.0 << 0.0 << QString();
        QTest::newRow("three or five") << u"三五钱"_s << 0.0 << 0.0 << QString();
        QTest::newRow("falling range") << u"三两至二两"_s << 0.0 << 0.0 << QString();
        QTest::newRow("ranges of two units") << u"三钱至一两"_s << 0.0 << 0.0 << QString();
        QTest::newRow("zero") << u"0两"_s << 0.0 << 0.0 << QString();
        QTest::newRow("no figure") << u"适量"_s << 0.0 << 0.0 << QString();
        QTest::newRow("unit alone") << u"两"_s << 0.0 << 0.0 << QString();
    }

    void readsClassicalDoses()
    {
        QFETCH(QString, text);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, unit);
        const std::optional<ClassicalDose> dose = readClassicalDose(text);
        if (unit.isEmpty()) {
            QVERIFY2(!dose, qPrintable(dose ? dose->unit : QString()));
            return;
        }
        QVERIFY(dose);
        QCOMPARE(dose->min, min);
        QCOMPARE(dose->max, max);
        QCOMPARE(dose->unit, unit);
    }

    void describes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grams as written") << u"6"_s << u"6g"_s;
        QTest::newRow("another unit") << u"0.1 kg"_s << u"0.1 kg：100g"_s;
        QTest::newRow("one convention") << u"一钱"_s << u"一钱：3g（一钱按3g）"_s;
        QTest::newRow("two conventions") << u"三两"_s << u"三两：9g（汉制一两约3g）或90g（后世一两约30g）"_s;
        QTest::newRow("not understood") << u"infg"_s << u"infg：剂量无法识别"_s;
    }

    void describes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describeDose(*readDose(text)), expected);
    }

    // The modern doses of compositions and the herb table: ranges, batches
    // beyond what one dose may be, metric units only.
    void readsGramRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "low-high", or "none"
        QTest::newRow("one figure") << u"9g"_s << u"9-9"_s;
        QTest::newRow("range") << u"18～30g"_s << u"18-30"_s;
        QTest::newRow("blanks and a dash") << u"3 — 9 克"_s << u"3-9"_s;
        QTest::newRow("至") << u"3 至 6 克"_s << u"3-6"_s;
        QTest::newRow("a batch") << u"1.5kg"_s << u"1500-1500"_s;
        QTest::newRow("千克") << u"6千克"_s << u"6000-6000"_s;
        QTest::newRow("mg") << u"0.3Mg"_s << u"0.0003-0.0003"_s;
        QTest::newRow("no second figure") << u"9～g"_s << u"none"_s;
        QTest::newRow("no unit") << u"9"_s << u"none"_s;
        QTest::newRow("classical") << u"三两"_s << u"none"_s;
        QTest::newRow("Chinese number") << u"三克"_s << u"none"_s;
        QTest::newRow("exponent") << u"1e3g"_s << u"none"_s;
        QTest::newRow("count") << u"3枚"_s << u"none"_s;
    }

    void readsGramRanges()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<GramRange> range = readGramRange(text);
        QCOMPARE(range ? u"%1-%2"_s.arg(range->low).arg(range->high) : u"none"_s, expected);
    }

    void readsCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("count");
        QTest::newRow("枚") << u"3枚"_s << true;
        QTest::newRow("full-width range") << u"３～５枚"_s << true;
        QTest::newRow("茎") << u"3~5茎"_s << true;
        QTest::newRow("decimal") << u"3.5枚"_s << false;
        QTest::newRow("grams") << u"3g"_s << false;
        QTest::newRow("Chinese number") << u"三枚"_s << false;
    }

    void readsCounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, count);
        QCOMPARE(isCountDose(text), count);
    }
};

QTEST_GUILESS_MAIN(TestDoseReading)
#include "test_dose_reading.moc"
