// SPDX-License-Identifier: MIT
// A catalogue formula checked by its own herbs: each herb with the grams of
// its composition's brackets (a range at its upper end, said so), never a
// reading of its classical dose; a count or 适量 is no dose compared; a
// herb the table lacks is named first as not checked; one herb written twice
// is one herb with both doses; and the page's line says what was checked.
#include "HerbFixture.h"

#include "herbs/FormulaPrescription.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Formula formulaOf(const QList<std::pair<QString, QString>> &herbs)
{
    Formula formula{1, u"试方"_s, u"《试验书》"_s, {}, true};
    for (const auto &[written, modernDose] : herbs)
        formula.herbs.push_back(FormulaHerb{checkTable().resolve(written), written, u"三两"_s, modernDose});
    return formula;
}

} // namespace

class TestFormulaPrescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFormulaIsCheckedAtItsOwnGrams_data()
    {
        QTest::addColumn<QString>("herb");
        QTest::addColumn<QString>("modernDose");
        QTest::addColumn<QString>("line");    // a line of the check, whole; empty: no dose line
        QTest::addColumn<QString>("closing"); // the line that says what the dose check found
        QTest::newRow("grams above the range")
            << u"细辛"_s << u"9g"_s
            << u"【警示】用量：细辛 9g，超出药典用量 1～3g。依据：《中国药典》2020年版一部“细辛”"_s << QString();
        QTest::newRow("grams within") << u"附子"_s << u"9g"_s << QString()
                                      << u"【说明】已比较用量的1味中未见超出药典用量的剂量。"_s;
        QTest::newRow("a range at its upper end")
            << u"黄芪"_s << u"18～30g"_s
            << u"【说明】用量：黄芪 18～30g：30g（取上限），在药典用量 9～30g 之内。依据：《中国药典》2020年版一部“黄芪”"_s
            << u"【说明】已比较用量的1味中未见超出药典用量的剂量。"_s;
        QTest::newRow("a count") << u"附子"_s << u"3枚"_s << QString() << u"【说明】未输入剂量，未作用量比较。"_s;
        QTest::newRow("适量") << u"附子"_s << u"适量"_s << QString() << u"【说明】未输入剂量，未作用量比较。"_s;
    }

    void aFormulaIsCheckedAtItsOwnGrams()
    {
        QFETCH(QString, herb);
        QFETCH(QString, modernDose);
        QFETCH(QString, line);
        QFETCH(QString, closing);
        const Prescription prescription = prescriptionOf(formulaOf({{herb, modernDose}}));
        QCOMPARE(prescription.herbs.size(), std::size_t(1));
        const QStringList lines = checkPrescription(prescription, checkTable()).text().split(u'\n');
        if (!line.isEmpty())
            QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
        if (!closing.isEmpty())
            QVERIFY2(lines.contains(closing), qPrintable(lines.join(u'\n')));
        // The classical 三两 is never read: no convention of 两 appears.
        QVERIFY2(!lines.join(u'\n').contains(u"两"_s), qPrintable(lines.join(u'\n')));
    }

    void namesTheTableLacksAndHerbsWrittenTwice()
    {
        const Formula formula = formulaOf({{u"无此药"_s, u"3g"_s},
                                           {u"附子"_s, u"9g"_s},
                                           {u"附子"_s, u"12g"_s},
                                           {u"无此药"_s, u"6g"_s},
                                           {u"大枣"_s, u"3枚"_s}});
        const Prescription prescription = prescriptionOf(formula);
        QCOMPARE(prescription.unrecognised, QStringList{u"无此药"_s});
        QCOMPARE(prescription.herbs.size(), std::size_t(2));
        QCOMPARE(prescription.herbs[0].doses.size(), std::size_t(2));
        QCOMPARE(prescription.herbs[0].doses[1].grams.front().grams, 12.0);
        QVERIFY(prescription.herbs[1].doses.empty());
        const PrescriptionCheck check = checkPrescription(prescription, checkTable());
        QCOMPARE(check.lines.front().kind, CheckLine::Kind::Unrecognised);
        QCOMPARE(formulaCheckReading(formula),
                 u"按方剂“试方”组成检查：无此药 3g、附子 9g、附子 12g、无此药 6g、大枣 3枚"_s);
    }
};

QTEST_APPLESS_MAIN(TestFormulaPrescription)
#include "test_formula_prescription.moc"
