// SPDX-License-Identifier: MIT
// The prescription check: names not read come first and are never
// reassured about; a name that fits several herbs is not checked as any;
// every 十八反/十九畏 pair and every monograph's own pair through herbs,
// groups and processed forms, one line a pair; pregnancy and toxicity by
// grade; every reading of a dose against the range; lines by severity, each
// marked and citing work and entry only; and, over the shipped table, every
// graded herb and every rule reported.
#include "HerbFixture.h"

#include "herbs/HerbFacts.h"
#include "herbs/Pinyin.h"
#include "herbs/PrescriptionCheck.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

PrescriptionCheck check(const QString &text)
{
    const HerbMatcher matcher(checkTable());
    return checkPrescription(parseHerbQuery(text, matcher), checkTable());
}

QStringList textsOf(const PrescriptionCheck &result)
{
    QStringList lines;
    for (const CheckLine &line : result.lines)
        lines.append(line.text);
    return lines;
}

QStringList linesOf(const PrescriptionCheck &result, CheckLine::Kind kind)
{
    QStringList lines;
    for (const CheckLine &line : result.lines)
        if (line.kind == kind)
            lines.append(line.text);
    return lines;
}

// A prescription of herbs by name, each with the doses given.
Prescription prescribed(const HerbTable &table, const QList<std::pair<QString, std::vector<DoseReading>>> &herbs)
{
    Prescription prescription;
    for (const auto &[name, doses] : herbs)
        prescription.herbs.push_back(PrescribedHerb{table.resolve(name), doses});
    return prescription;
}

DoseReading metric(double grams)
{
    return DoseReading{QString::number(grams) + u'g', {DoseGrams{grams, {}}}};
}

} // namespace

class TestPrescriptionCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pairs_data()
    {
        QTest::addColumn<QString>("herbs");
        QTest::addColumn<QStringList>("expected");
        const QString fanCao = u"依据：《中药学》十八反"_s;
        QTest::newRow("herb and herb") << u"甘草 甘遂"_s
                                       << QStringList{u"【警示】十八反：甘草 与 甘遂 同用（甘草反甘遂）。"_s + fanCao};
        QTest::newRow("either order") << u"甘遂 桂枝 甘草"_s
                                      << QStringList{u"【警示】十八反：甘草 与 甘遂 同用（甘草反甘遂）。"_s + fanCao};
        QTest::newRow("processed form of the herb")
            << u"炙甘草 甘遂"_s << QStringList{u"【警示】十八反：炙甘草 与 甘遂 同用（甘草反甘遂）。"_s + fanCao};
        QTest::newRow("group member")
            << u"草乌 半夏"_s
            << QStringList{u"【警示】十八反、不宜同用：草乌 与 半夏 同用（乌头类反半夏；半夏不宜与草乌同用）。"
                           u"依据：《中药学》十八反；《中国药典》2020年版一部“半夏”"_s};
        QTest::newRow("forms on both sides of a group rule")
            << u"生附子 姜半夏"_s
            << QStringList{u"【警示】十八反、不宜同用：生附子 与 姜半夏 同用（乌头类反半夏；半夏不宜与附子同用）。"
                           u"依据：《中药学》十八反；《中国药典》2020年版一部“半夏”"_s};
        QTest::newRow("group through a kind")
            << u"藜芦 赤芍 人参"_s
            << QStringList{u"【警示】十八反：藜芦 与 赤芍 同用（藜芦反芍药类）。"_s + fanCao,
                           u"【警示】十八反：藜芦 与 人参 同用（藜芦反诸参）。"_s + fanCao};
        QTest::newRow("group through a form")
            << u"红参 藜芦"_s << QStringList{u"【警示】十八反：藜芦 与 红参 同用（藜芦反诸参）。"_s + fanCao};
        QTest::newRow("十九畏 through a form")
            << u"母丁香 郁金"_s
            << QStringList{u"【警示】十九畏：母丁香 与 郁金 同用（丁香畏郁金）。依据：《中药学》十九畏"_s};
        QTest::newRow("a monograph's own pair")
            << u"藜芦 西洋参"_s
            << QStringList{
                   u"【警示】不宜同用：西洋参 与 藜芦 同用（西洋参不宜与藜芦同用）。依据：《中国药典》2020年版一部“西洋参”"_s};
        // Without aliases in the name index 花旗参 is not found and the pair goes unreported.
        QTest::newRow("alias")
            << u"花旗参 藜芦"_s
            << QStringList{
                   u"【警示】不宜同用：西洋参 与 藜芦 同用（西洋参不宜与藜芦同用）。依据：《中国药典》2020年版一部“西洋参”"_s};
        QTest::newRow("one name twice is one herb")
            << u"甘草 甘遂 甘草 甘遂"_s << QStringList{u"【警示】十八反：甘草 与 甘遂 同用（甘草反甘遂）。"_s + fanCao};
        QTest::newRow("excluded herb is not in the prescription") << u"甘草 -甘遂"_s << QStringList{};
        QTest::newRow("a herb and its form are no pair") << u"附子 生附子 炮附子"_s << QStringList{};
        QTest::newRow("none") << u"桂枝 芍药 甘草"_s << QStringList{};
    }

    void pairs()
    {
        QFETCH(QString, herbs);
        QFETCH(QStringList, expected);
        const PrescriptionCheck result = check(herbs);
        QCOMPARE(linesOf(result, CheckLine::Kind::Incompatible), expected);
        // A kind that found nothing says so, over the herbs recognised.
        const QString absent = linesOf(result, CheckLine::Kind::NothingFound).join(u' ');
        const QString found = expected.join(u' ');
        QCOMPARE(absent.contains(u"中未见十八反"_s), !found.contains(u"十八反"_s));
        QCOMPARE(absent.contains(u"十九畏"_s), !found.contains(u"十九畏"_s));
        QCOMPARE(absent.contains(u"药典注明不宜同用"_s), !found.contains(u"不宜同用"_s));
    }

    // The whole check: marks, order by severity, what the "未见" lines hold over.
    void wholeCheck_data()
    {
        QTest::addColumn<QString>("herbs");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing recognised: no reassurance")
            << u"斑蝥 马钱子 斑蝥"_s
            << QStringList{u"【警示】以下药物未能识别，未作任何检查：斑蝥、马钱子"_s,
                           u"【说明】没有可检查的药物，未作检查。"_s};
        QTest::newRow("nothing typed") << QString() << QStringList{u"【说明】没有可检查的药物，未作检查。"_s};
        QTest::newRow("unrecognised first")
            << u"甘草 芍药 斑蝥"_s
            << QStringList{u"【警示】以下药物未能识别，未作任何检查：斑蝥"_s,
                           u"【说明】所识别的2味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                           u"【说明】所识别的2味中未见孕妇禁用、忌用或慎用之药。"_s,
                           u"【说明】所识别的2味中未见有毒之药。"_s, u"【说明】未输入剂量，未作用量比较。"_s};
        QTest::newRow("names beyond the most read")
            << QStringList(MaxQueryTerms, u"甘草"_s).join(u' ') + u" 斑蝥 桂枝"_s
            << QStringList{u"【警示】只读前64味，以下2味未作任何检查：斑蝥、桂枝"_s,
                           u"【说明】所识别的1味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                           u"【说明】所识别的1味中未见孕妇禁用、忌用或慎用之药。"_s,
                           u"【说明】所识别的1味中未见有毒之药。"_s, u"【说明】未输入剂量，未作用量比较。"_s};
        QTest::newRow("each herb counted once")
            << u"甘草 炙甘草 甘草 麦门冬 麦冬"_s
            << QStringList{u"【说明】所识别的3味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                           u"【说明】所识别的3味中未见孕妇禁用、忌用或慎用之药。"_s,
                           u"【说明】所识别的3味中未见有毒之药。"_s, u"【说明】未输入剂量，未作用量比较。"_s};
        QTest::newRow("by severity") << u"桂枝 细辛 甘遂 试忌药 草乌"_s
                                     << QStringList{
                                            u"【警示】妊娠：甘遂 孕妇禁用。依据：《中国药典》2020年版一部“甘遂”"_s,
                                            u"【警示】妊娠：试忌药 孕妇忌用。依据：《试验书》“试忌药”"_s,
                                            u"【警示】妊娠：草乌 孕妇禁用。依据：《中国药典》2020年版一部“草乌”"_s,
                                            u"【警示】毒性：草乌 有大毒。依据：《中国药典》2020年版一部“草乌”"_s,
                                            u"【注意】妊娠：桂枝 孕妇慎用。依据：《中国药典》2020年版一部“桂枝”"_s,
                                            u"【注意】毒性：细辛 有小毒。依据：《中国药典》2020年版一部“细辛”"_s,
                                            u"【注意】毒性：甘遂 有毒。依据：《中国药典》2020年版一部“甘遂”"_s,
                                            u"【未核】妊娠：细辛 的孕妇用药尚未核对药典，不可视为安全。"_s,
                                            u"【说明】所识别的5味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                                            u"【说明】未输入剂量，未作用量比较。"_s};
        QTest::newRow("unverified facts are not reassured about")
            << u"大枣 甘草"_s
            << QStringList{u"【未核】妊娠：大枣 的孕妇用药尚未核对药典，不可视为安全。"_s,
                           u"【未核】毒性：大枣 的毒性尚未核对药典，不可视为无毒。"_s,
                           u"【说明】所识别的2味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                           u"【说明】所识别的2味中，已核的1味未见孕妇禁用、忌用或慎用之药。"_s,
                           u"【说明】所识别的2味中，已核的1味未见有毒之药。"_s,
                           u"【说明】未输入剂量，未作用量比较。"_s};
        QTest::newRow("only unverified facts: nothing said absent")
            << u"大枣"_s
            << QStringList{u"【未核】妊娠：大枣 的孕妇用药尚未核对药典，不可视为安全。"_s,
                           u"【未核】毒性：大枣 的毒性尚未核对药典，不可视为无毒。"_s,
                           u"【说明】所识别的1味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                           u"【说明】未输入剂量，未作用量比较。"_s};
        QTest::newRow("doses typed")
            << u"细辛6 甘草10 芍药 9g 细辛 6"_s
            << QStringList{u"【警示】用量：细辛 6g，超出药典用量 1～3g。依据：《中国药典》2020年版一部“细辛”"_s,
                           u"【注意】毒性：细辛 有小毒。依据：《中国药典》2020年版一部“细辛”"_s,
                           u"【未核】妊娠：细辛 的孕妇用药尚未核对药典，不可视为安全。"_s,
                           u"【说明】所识别的3味中未见十八反、十九畏、药典注明不宜同用之配伍。"_s,
                           u"【说明】所识别的3味中，已核的2味未见孕妇禁用、忌用或慎用之药。"_s};
    }

    void wholeCheck()
    {
        QFETCH(QString, herbs);
        QFETCH(QStringList, expected);
        QCOMPARE(textsOf(check(herbs)), expected);
    }

    void ambiguousNameIsNotChecked()
    {
        if (!Pinyin::available())
            QSKIP("built without ICU: no pinyin table");
        // sy fits 芍药 and 山药: neither is checked, neither counts as recognised.
        const QStringList lines = textsOf(check(u"gz sy"_s));
        QCOMPARE(lines.value(0), u"【警示】“sy”可指多味药（芍药、山药），未作任何检查，请写出药物全名。"_s);
        QCOMPARE(lines.filter(u"芍药"_s).size(), 1);
        QVERIFY(lines.contains(u"【说明】所识别的1味中未见有毒之药。"_s));
    }

    void doses_data()
    {
        using Doses = std::vector<DoseReading>;
        QTest::addColumn<QString>("herb");
        QTest::addColumn<Doses>("doses");
        QTest::addColumn<QStringList>("expected"); // the dose lines, then the line that sums them up
        const QString xixin = u"依据：《中国药典》2020年版一部“细辛”"_s;
        QTest::newRow("above") << u"细辛"_s << Doses{metric(6)}
                               << QStringList{u"【警示】用量：细辛 6g，超出药典用量 1～3g。"_s + xixin};
        QTest::newRow("at the top") << u"细辛"_s << Doses{metric(3)}
                                    << QStringList{u"【说明】已比较用量的1味中未见超出药典用量的剂量。"_s};
        QTest::newRow("every reading, each with its convention")
            << u"细辛"_s
            << Doses{DoseReading{u"二两"_s, {DoseGrams{2, u"汉制一两约1g"_s}, DoseGrams{60, u"后世一两约30g"_s}}}}
            << QStringList{u"【警示】用量：细辛 二两：2g（汉制一两约1g），在药典用量 1～3g 之内；"
                           u"60g（后世一两约30g），超出药典用量 1～3g。"_s
                           + xixin};
        QTest::newRow("a convention within the range is shown")
            << u"细辛"_s << Doses{DoseReading{u"一钱"_s, {DoseGrams{3, u"一钱按3g"_s}}}}
            << QStringList{u"【说明】用量：细辛 一钱：3g（一钱按3g），在药典用量 1～3g 之内。"_s + xixin,
                           u"【说明】已比较用量的1味中未见超出药典用量的剂量。"_s};
        QTest::newRow("another unit is shown as written")
            << u"附子"_s << Doses{DoseReading{u"0.1 kg"_s, {DoseGrams{100, {}}}}}
            << QStringList{
                   u"【警示】用量：附子 0.1 kg：100g，超出药典用量 3～15g。依据：《中国药典》2020年版一部“附子”"_s};
        QTest::newRow("not understood is never within the range")
            << u"附子"_s << Doses{DoseReading{u"infg"_s, {}}}
            << QStringList{u"【警示】用量：附子 “infg”剂量无法识别，未作比较，不可视为适量。"_s};
        QTest::newRow("each dose of one herb")
            << u"细辛"_s << Doses{metric(2), DoseReading{u"1e+20g"_s, {}}}
            << QStringList{u"【警示】用量：细辛 “1e+20g”剂量无法识别，未作比较，不可视为适量。"_s,
                           u"【说明】已比较用量的1味中未见超出药典用量的剂量。"_s};
        QTest::newRow("range not verified")
            << u"大枣"_s << Doses{metric(30)}
            << QStringList{u"【未核】用量：大枣 的药典用量尚未核对，30g 未作比较，不可视为适量。"_s};
        QTest::newRow("no range in the pharmacopoeia")
            << u"藜芦"_s << Doses{metric(1)} << QStringList{u"【未核】用量：藜芦 药典未收载用量，1g 未作比较。"_s};
        QTest::newRow("external use only")
            << u"外敷药"_s << Doses{metric(2)}
            << QStringList{u"【未核】用量：外敷药 药典用量作“外用适量”，2g 未作比较。"_s};
        QTest::newRow("none typed") << u"甘草"_s << Doses{} << QStringList{u"【说明】未输入剂量，未作用量比较。"_s};
    }

    void doses()
    {
        QFETCH(QString, herb);
        QFETCH(std::vector<DoseReading>, doses);
        QFETCH(QStringList, expected);
        const PrescriptionCheck result = checkPrescription(prescribed(checkTable(), {{herb, doses}}), checkTable());
        QStringList lines;
        for (const CheckLine &line : result.lines)
            if (line.kind == CheckLine::Kind::Dose || line.text.contains(u"用量"_s))
                lines.append(line.text);
        QCOMPARE(lines, expected);
    }

    void citesWorkAndEntryOnly_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("cited");
        QTest::newRow("bracket") << u"《中国药典》2020年版一部“甘草”(副本CPQA；收尾项挂在子记录“甘草片”下)"_s
                                 << u"《中国药典》2020年版一部“甘草”"_s;
        QTest::newRow("full-width bracket")
            << u"《中国药典》2020年版一部“附子”（副本 example.org/a.html）"_s << u"《中国药典》2020年版一部“附子”"_s;
        QTest::newRow("semicolon") << u"《中国药典》2020年版一部“桂枝”；副本 example.org/b.html"_s
                                   << u"《中国药典》2020年版一部“桂枝”"_s;
        QTest::newRow("comma") << u"《中国药典》2020年版一部“草乌”，副本 example.org/c.html"_s
                               << u"《中国药典》2020年版一部“草乌”"_s;
        QTest::newRow("bracket inside the entry's name")
            << u"《某书》“乌头（川乌）”(副本)"_s << u"《某书》“乌头（川乌）”"_s;
        QTest::newRow("words after the entry") << u"《中国药典》2020年版一部“丁香”【注意】“不宜与郁金同用”(副本CPQA)"_s
                                               << u"《中国药典》2020年版一部“丁香”"_s;
        QTest::newRow("no work named") << u"example.org/kepu/1.html (1993年《通知》)"_s << u"见药物表所注来源"_s;
        QTest::newRow("nothing before the copy") << u"（副本 example.org）"_s << u"见药物表所注来源"_s;
        QTest::newRow("empty") << QString() << u"药物表未注依据"_s;
    }

    void citesWorkAndEntryOnly()
    {
        QFETCH(QString, source);
        QFETCH(QString, cited);
        QCOMPARE(citedSource(source), cited);
    }

    // Every graded fact and every rule of the shipped table is reported,
    // with its word and its source, and no line carries a copy or address.
    void shippedTableIsReportedWhole()
    {
        const HerbTable &table = HerbTable::shipped();
        Prescription all;
        for (int entry = 0; entry < int(table.entries().size()); ++entry) {
            const HerbEntry &herb = table.entries()[std::size_t(entry)];
            all.herbs.push_back(PrescribedHerb{entry, {}});
            const QString lines = checkPrescription(prescribed(table, {{herb.name, {}}}), table).text();
            for (const QString &word : {pregnancyWord(herb.pregnancy), toxicityWord(herb.toxicity)})
                if (!word.isEmpty())
                    QVERIFY2(lines.contains(herb.name + u' ' + word + u"。依据："_s + citedSource(herb.source)),
                             qPrintable(herb.name));
        }
        for (const IncompatibilityRule &rule : table.rules()) {
            const auto anyOf = [&](const QString &name) {
                return table.isGroup(name) ? table.groupMembers(name).front() : table.resolve(name);
            };
            Prescription pair;
            pair.herbs = {PrescribedHerb{anyOf(rule.first), {}}, PrescribedHerb{anyOf(rule.second.front()), {}}};
            const QString lines = checkPrescription(pair, table).text();
            QVERIFY2(lines.contains(ruleCitation(rule)) && lines.contains(rule.kind), qPrintable(rule.first));
        }
        // A bracket may stand in an entry's name (“冰片(合成龙脑)”), never after it.
        QString unquoted = checkPrescription(all, table).text();
        unquoted.remove(QRegularExpression(u"“[^”]*”"_s));
        for (const QString &copy : {u"副本"_s, u"http"_s, u"www"_s, u".com"_s, u".html"_s, u"("_s, u"（副"_s})
            QVERIFY2(!unquoted.contains(copy), qPrintable(copy));
    }
};

QTEST_GUILESS_MAIN(TestPrescriptionCheck)
#include "test_prescription_check.moc"
