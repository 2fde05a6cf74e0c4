// SPDX-License-Identifier: MIT
// The dose conversions: the reader's checks, each scheme on known doses,
// counts and volumes with their sources, the 服 count of the shipped 用法
// texts, and every shipped catalogue dose under every scheme.
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CatalogueSource.h"
#include "herbs/CompositionItems.h"
#include "herbs/DoseSchemes.h"
#include "herbs/HerbTable.h"
#include "herbs/ServingCount.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString HerbFixture = uR"(药名: 枳实
毒性: 无
用量: 3～10g
孕妇: 慎用
依据: 测试
)"_s;

constexpr int UsageColumn = columnPosition(u"用法");

// The shipped formulas whose 用法 names no number of 服 (powders and pills
// taken 每服 by weight, decoctions whose method gives none).
// clang-format off
const QStringList ExpectedUnknown = {
    u"麻黄汤"_s, u"九味羌活汤"_s, u"止嗽散"_s, u"银翘散"_s, u"败毒散"_s, u"参苏饮"_s, u"温脾汤"_s, u"济川煎"_s, u"十枣汤"_s, u"黄龙汤"_s,
    u"蒿芩清胆汤"_s, u"逍遥散"_s, u"痛泻要方"_s, u"普济消毒饮"_s, u"仙方活命饮"_s, u"导赤散"_s, u"龙胆泻肝汤"_s, u"左金丸"_s, u"泻白散"_s,
    u"玉女煎"_s, u"芍药汤"_s, u"香薷散"_s, u"六一散"_s, u"清暑益气汤"_s, u"防风通圣散"_s, u"回阳救急汤"_s, u"阳和汤"_s, u"四君子汤"_s,
    u"参苓白术散"_s, u"玉屏风散"_s, u"生脉散"_s, u"四物汤"_s, u"当归补血汤"_s, u"归脾汤"_s, u"八珍汤"_s, u"六味地黄丸"_s, u"左归丸"_s,
    u"大补阴丸"_s, u"一贯煎"_s, u"右归丸"_s, u"地黄饮子"_s, u"牡蛎散"_s, u"真人养脏汤"_s, u"四神丸"_s, u"金锁固精丸"_s, u"桑螵蛸散"_s,
    u"固冲汤"_s, u"朱砂安神丸"_s, u"天王补心丹"_s, u"安宫牛黄丸"_s, u"紫雪"_s, u"至宝丹"_s, u"苏合香丸"_s, u"越鞠丸"_s, u"天台乌药散"_s,
    u"苏子降气汤"_s, u"定喘汤"_s, u"血府逐瘀汤"_s, u"补阳还五汤"_s, u"复元活血汤"_s, u"生化汤"_s, u"失笑散"_s, u"桂枝茯苓丸"_s, u"十灰散"_s,
    u"咳血方"_s, u"小蓟饮子"_s, u"槐花散"_s, u"川芎茶调散"_s, u"大秦艽汤"_s, u"消风散"_s, u"牵正散"_s, u"羚角钩藤汤"_s, u"镇肝熄风汤"_s,
    u"天麻钩藤饮"_s, u"杏苏散"_s, u"清燥救肺汤"_s, u"百合固金汤"_s, u"平胃散"_s, u"藿香正气散"_s, u"八正散"_s, u"三仁汤"_s, u"甘露消毒丹"_s,
    u"二妙散"_s, u"防己黄芪汤"_s, u"实脾散"_s, u"保和丸"_s, u"枳实导滞丸"_s, u"健脾丸"_s, u"二陈汤"_s, u"温胆汤"_s, u"清气化痰丸"_s,
    u"贝母瓜蒌散"_s, u"三子养亲汤"_s, u"半夏白术天麻汤"_s, u"化虫丸"_s, u"肥儿丸"_s};
// clang-format on

const QString EraFixture = u"时代: 东汉\n\n时代: 宋\n"_s;

const DoseScheme &shippedScheme(const QString &name)
{
    const DoseScheme *scheme = DoseTables::shipped().scheme(name);
    if (!scheme)
        qFatal("no scheme %s", qPrintable(name));
    return *scheme;
}

QList<double> gramsOf(const DoseConversion &conversion)
{
    QList<double> grams;
    for (const ConvertedDose &reading : conversion.readings)
        grams.append(reading.minGrams);
    std::sort(grams.begin(), grams.end());
    return grams;
}

} // namespace

class TestDoseSchemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesFaults_data();
    void refusesFaults();
    void convertsKnownDoses_data();
    void convertsKnownDoses();
    void countsAndVolumesBySource_data();
    void countsAndVolumesBySource();
    void leavesUnsourcedUnitsUnconverted_data();
    void leavesUnsourcedUnitsUnconverted();
    void catalogueSchemeTakesCompositionGrams();
    void readsServingCounts_data();
    void readsServingCounts();
    void shippedUsageTexts();
    void everyCatalogueDoseUnderEveryScheme();
};

void TestDoseSchemes::refusesFaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // a part of the fault, which always names doses.txt and a line
    const QString scheme = u"方案: 甲\n时代: 东汉\n依据: 测试\n"_s;
    QTest::newRow("zero grams") << scheme + u"两: 0g\n"_s << u"doses.txt:4: 方案“甲”：两“0g”不可识别"_s;
    QTest::newRow("negative") << scheme + u"两: -3g\n"_s << u"doses.txt:4"_s;
    QTest::newRow("no unit") << scheme + u"两: 13.8\n"_s << u"doses.txt:4"_s;
    QTest::newRow("ml for a weight") << scheme + u"两: 13.8ml\n"_s << u"doses.txt:4"_s;
    QTest::newRow("not a figure") << scheme + u"升: 许多ml\n"_s << u"doses.txt:4"_s;
    QTest::newRow("era not listed") << u"方案: 甲\n时代: 唐\n两: 3g\n依据: 测试\n"_s
                                    << u"doses.txt:2: 方案“甲”：时代“唐”不在时代表中"_s;
    QTest::newRow("no source") << u"方案: 甲\n时代: 东汉\n两: 3g\n"_s
                               << u"doses.txt:1: 方案“甲”：有值之方案须写明“依据”"_s;
    QTest::newRow("measure herb unknown") << u"计量: 乙\n药名: 附子\n单位: 枚\n值: 15g\n时代: 东汉\n依据: 测试\n"_s
                                          << u"doses.txt:2: 计量“乙”：药名“附子”不在药物表中"_s;
    QTest::newRow("measure value") << u"计量: 乙\n药名: 枳实\n单位: 枚\n值: 30～20g\n时代: 东汉\n依据: 测试\n"_s
                                   << u"doses.txt:4"_s;
    QTest::newRow("measure without source") << u"计量: 乙\n药名: 枳实\n单位: 枚\n值: 14.4g\n时代: 东汉\n"_s
                                            << u"doses.txt:1: 计量“乙”：有值之计量须写明“依据”"_s;
    QTest::newRow("book era unknown") << u"书名: 《丙》\n时代: 明\n依据: 测试\n"_s << u"doses.txt:2"_s;
    QTest::newRow("book era unsourced") << u"书名: 《丙》\n时代: 宋\n"_s << u"doses.txt:1"_s;
}

void TestDoseSchemes::refusesFaults()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const HerbTable herbs = HerbTable::fromText(HerbFixture, u"herbs.txt"_s);
    try {
        DoseTables::fromSources({{EraFixture, u"eras.txt"_s}, {text, u"doses.txt"_s}}, herbs);
        QFAIL("accepted");
    } catch (const SourceError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
    }
}

void TestDoseSchemes::convertsKnownDoses_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("dose");
    QTest::addColumn<QString>("era");
    QTest::addColumn<double>("grams");
    QTest::newRow("傅延龄 麻黄三两") << u"傅延龄"_s << u"三两"_s << u"东汉"_s << 41.4;
    QTest::newRow("柯雪帆 麻黄三两") << u"柯雪帆"_s << u"三两"_s << u"东汉"_s << 46.875;
    QTest::newRow("吴承洛 一两半") << u"吴承洛"_s << u"一两半"_s << u"东汉"_s << 20.88;
    QTest::newRow("一两折今约一钱 三两") << u"一两折今约一钱"_s << u"三两"_s << u"东汉"_s << 9.0;
    QTest::newRow("柯雪帆 一斤") << u"柯雪帆"_s << u"一斤"_s << u"东汉"_s << 250.0;
    QTest::newRow("柯雪帆 十八铢") << u"柯雪帆"_s << u"十八铢"_s << u"东汉"_s << 11.7;
    QTest::newRow("明清库平 三钱") << u"明清库平"_s << u"三钱"_s << u"明"_s << 11.1903;
    QTest::newRow("明清库平 二钱五分") << u"明清库平"_s << u"二钱五分"_s << u"清"_s << 9.32525;
    QTest::newRow("1979公制 钱半") << u"1979公制"_s << u"钱半"_s << u"现代"_s << 4.5;
}

void TestDoseSchemes::convertsKnownDoses()
{
    QFETCH(QString, scheme);
    QFETCH(QString, dose);
    QFETCH(QString, era);
    QFETCH(double, grams);
    const DoseConversion conversion = DoseTables::shipped().convert(dose, u"麻黄"_s, era, shippedScheme(scheme));
    QVERIFY2(conversion.converted(), qPrintable(conversion.missing));
    QCOMPARE(conversion.readings.size(), std::size_t(1));
    QCOMPARE(conversion.readings.front().minGrams, grams);
    QVERIFY(conversion.readings.front().basis.contains(scheme));
}

void TestDoseSchemes::countsAndVolumesBySource_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("herb");
    QTest::addColumn<QString>("dose");
    QTest::addColumn<QList<double>>("grams"); // every reading, smallest first
    QTest::addColumn<QString>("basis");       // a source one reading names
    // 14.4 g (李可表) or 18 g (郝万山) measured; 千金 二分准二枚 and 医心方
    // 一分准二枚 in 两, converted at 13.8 g.
    QTest::newRow("枳实四枚") << u"傅延龄"_s << u"枳实"_s << u"四枚"_s << QList<double>{6.9, 13.8, 57.6, 72.0}
                              << u"枳实一枚（李可表）"_s;
    QTest::newRow("附子一枚") << u"傅延龄"_s << u"附子"_s << u"一枚"_s << QList<double>{3.45, 15.0, 20.0}
                              << u"附子一枚（郝万山）"_s;
    QTest::newRow("生附子 under 附子") << u"柯雪帆"_s << u"生附子"_s << u"一枚"_s << QList<double>{3.90625, 15.0, 20.0}
                                       << u"附子二枚（千金）"_s;
    QTest::newRow("半夏半升") << u"柯雪帆"_s << u"半夏"_s << u"半升"_s << QList<double>{39.0625, 50.0, 62.5, 65.0}
                              << u"半夏一升（苏敬）"_s;
    QTest::newRow("杏仁七十个") << u"柯雪帆"_s << u"杏仁"_s << u"七十个"_s << QList<double>{28.0, 28.0}
                                << u"杏仁百粒（郝万山）"_s;
    QTest::newRow("大枣十二枚") << u"柯雪帆"_s << u"大枣"_s << u"十二枚"_s << QList<double>{62.5}
                                << u"大枣三枚（千金）"_s;
    // The teaching books' 一两≈3g takes no measured weights, only 两 amounts.
    QTest::newRow("附子 at 3 g a 两") << u"一两折今约一钱"_s << u"附子"_s << u"一枚"_s << QList<double>{0.75}
                                      << u"附子二枚（千金）"_s;
}

void TestDoseSchemes::countsAndVolumesBySource()
{
    QFETCH(QString, scheme);
    QFETCH(QString, herb);
    QFETCH(QString, dose);
    QFETCH(QList<double>, grams);
    QFETCH(QString, basis);
    const DoseConversion conversion = DoseTables::shipped().convert(dose, herb, u"东汉"_s, shippedScheme(scheme));
    QVERIFY2(conversion.converted(), qPrintable(conversion.missing));
    const QList<double> found = gramsOf(conversion);
    QCOMPARE(found.size(), grams.size());
    for (qsizetype i = 0; i < found.size(); ++i)
        QVERIFY2(qFuzzyCompare(found[i], grams[i]), qPrintable(u"%1 ≠ %2"_s.arg(found[i]).arg(grams[i])));
    QVERIFY(std::any_of(conversion.readings.begin(), conversion.readings.end(),
                        [&](const ConvertedDose &reading) { return reading.basis.contains(basis); }));
}

void TestDoseSchemes::leavesUnsourcedUnitsUnconverted_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("herb");
    QTest::addColumn<QString>("dose");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("missing");
    QTest::newRow("汉 has no 钱") << u"柯雪帆"_s << u"麻黄"_s << u"三钱"_s << u"东汉"_s
                                  << u"“钱”在柯雪帆中无有据之值"_s;
    QTest::newRow("another era") << u"柯雪帆"_s << u"麻黄"_s << u"三两"_s << u"宋"_s << u"柯雪帆不适用于宋之书"_s;
    QTest::newRow("era unverified") << u"傅延龄"_s << u"麻黄"_s << u"三两"_s << QString() << u"出处之时代未核"_s;
    QTest::newRow("丘光明 unverified") << u"丘光明"_s << u"麻黄"_s << u"三两"_s << u"东汉"_s
                                       << u"在丘光明中无有据之值"_s;
    QTest::newRow("no measure") << u"柯雪帆"_s << u"白酒"_s << u"七升"_s << u"东汉"_s
                                << u"“白酒升”在柯雪帆中无有据之值"_s;
    QTest::newRow("not read") << u"柯雪帆"_s << u"升麻"_s << u"二分或三分"_s << u"东汉"_s << u"未能读出"_s;
}

void TestDoseSchemes::leavesUnsourcedUnitsUnconverted()
{
    QFETCH(QString, scheme);
    QFETCH(QString, herb);
    QFETCH(QString, dose);
    QFETCH(QString, era);
    QFETCH(QString, missing);
    const DoseConversion conversion = DoseTables::shipped().convert(dose, herb, era, shippedScheme(scheme));
    QVERIFY(!conversion.converted());
    QVERIFY2(conversion.missing.contains(missing), qPrintable(conversion.missing));
}

void TestDoseSchemes::catalogueSchemeTakesCompositionGrams()
{
    const DoseScheme &scheme = shippedScheme(u"教材用量"_s);
    const DoseConversion conversion = DoseTables::shipped().convert(u"三两"_s, u"麻黄"_s, QString(), scheme, 9.0);
    QVERIFY(conversion.converted());
    QCOMPARE(conversion.readings.front().minGrams, 9.0);
    QVERIFY(!DoseTables::shipped().convert(u"三两"_s, u"麻黄"_s, u"东汉"_s, scheme).converted());
}

void TestDoseSchemes::readsServingCounts_data()
{
    QTest::addColumn<QString>("usage");
    QTest::addColumn<int>("count"); // 0: none read
    QTest::addColumn<QString>("readFrom");
    QTest::newRow("分温三服") << u"上三味，以水五升，煮取二升，分温三服。"_s << 3 << u"分温三服"_s;
    QTest::newRow("分三次服") << u"煮取三杯，去滓，再入鸡子黄，分三次服。"_s << 3 << u"分三次服"_s;
    QTest::newRow("温分三服") << u"以水六升，煮取三升，温分三服。"_s << 3 << u"温分三服"_s;
    QTest::newRow("分温再服") << u"煮取一升二合，去滓，分温再服。"_s << 2 << u"分温再服"_s;
    QTest::newRow("made over taken") << u"以水七升，微火煮取三升，去滓，适寒温，服一升。"_s << 3
                                     << u"煮取三升，去滓，适寒温，服一升"_s;
    QTest::newRow("日三服") << u"水八杯，煮取三杯，日三服。"_s << 3 << u"日三服"_s;
    QTest::newRow("日三夜一服") << u"上五味，以水七升，煮取四升，分温四服，日三夜一服。"_s << 4 << u"分温四服"_s;
    QTest::newRow("顿服") << u"以水六升，煮取一升，去滓，内芒硝，再煎沸，顿服之。"_s << 1 << u"顿服"_s;
    QTest::newRow("batch") << u"上为末，每服三钱，日三服。"_s << 0 << QString();
    QTest::newRow("modern only") << u"原书未著用量。现代用法：水煎服，日一剂，分二次温服。"_s << 0 << QString();
}

void TestDoseSchemes::readsServingCounts()
{
    QFETCH(QString, usage);
    QFETCH(int, count);
    QFETCH(QString, readFrom);
    const std::optional<ServingCount> found = readServingCount(usage);
    if (count == 0) {
        QVERIFY2(!found, qPrintable(found ? found->readFrom : QString()));
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->count, count);
    QCOMPARE(found->readFrom, readFrom);
}

// The formulas whose 用法 names no number of 服 the reader finds: they are
// shown as unknown, to be entered by hand.
void TestDoseSchemes::shippedUsageTexts()
{
    QStringList unknown;
    int read = 0;
    for (const SourceRecord &record : readCatalogueSource(QStringLiteral(CATALOGUE_SOURCE_DIR))) {
        const std::optional<ServingCount> count = readServingCount(record.fields[UsageColumn].value_or(QString()));
        if (count) {
            QVERIFY2(count->count >= 1 && count->count <= 10, qPrintable(record.name()));
            ++read;
        } else {
            unknown.append(record.name());
        }
    }
    qInfo("服 count read from %d of %lld 用法 texts", read, qsizetype(read) + unknown.size());
    QCOMPARE(unknown, ExpectedUnknown);
}

void TestDoseSchemes::everyCatalogueDoseUnderEveryScheme()
{
    const DoseTables &tables = DoseTables::shipped();
    int doses = 0;
    for (const SourceRecord &record : readCatalogueSource(QStringLiteral(CATALOGUE_SOURCE_DIR))) {
        const BookEra *book = tables.book(record.fields[SourceColumn].value_or(QString()));
        QVERIFY2(book, qPrintable(record.name()));
        for (const CompositionItem &item : parseComposition(record.fields[CompositionColumn].value_or(QString()))) {
            if (item.dose.isEmpty())
                continue;
            ++doses;
            for (const DoseScheme &scheme : tables.schemes()) {
                const DoseConversion conversion = tables.convert(item.dose, item.herb, book->era, scheme, item.grams);
                const QString where = u"%1 %2%3 %4"_s.arg(record.name(), item.herb, item.dose, scheme.name);
                QVERIFY2(conversion.converted() != !conversion.missing.isEmpty(), qPrintable(where));
                for (const ConvertedDose &reading : conversion.readings)
                    QVERIFY2(reading.minGrams > 0 && reading.minGrams <= reading.maxGrams && !reading.basis.isEmpty(),
                             qPrintable(where));
            }
        }
    }
    QVERIFY2(doses > 900, qPrintable(QString::number(doses)));
    // 麻黄汤: 麻黄三两 (9 g in the composition) is 41.4 g a 剂 at 13.8 g/两.
    QCOMPARE(tables.convert(u"三两"_s, u"麻黄"_s, tables.book(u"《伤寒论》"_s)->era, shippedScheme(u"傅延龄"_s))
                 .readings.front()
                 .minGrams,
             41.4);
}

QTEST_GUILESS_MAIN(TestDoseSchemes)
#include "test_dose_schemes.moc"
