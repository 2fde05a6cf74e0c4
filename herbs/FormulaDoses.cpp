// SPDX-License-Identifier: MIT
#include "herbs/FormulaDoses.h"

#include "catalogue/FormulaRows.h"
#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Gap = DoseConversion::Gap;
using Severity = CheckLine::Severity;

QString gramsText(double min, double max)
{
    return min == max ? gramFigure(min) + u'g' : u"%1～%2g"_s.arg(gramFigure(min), gramFigure(max));
}

// Every reading a 服 of `servings` (0: a whole 剂).
std::vector<ConvertedDose> perServing(const std::vector<ConvertedDose> &readings, int servings)
{
    std::vector<ConvertedDose> divided = readings;
    if (servings > 0)
        for (ConvertedDose &reading : divided) {
            reading.minGrams /= servings;
            reading.maxGrams /= servings;
        }
    return divided;
}

// The span of the readings, and how many published values it spans.
QString readingsText(const std::vector<ConvertedDose> &readings)
{
    double min = readings.front().minGrams, max = readings.front().maxGrams;
    for (const ConvertedDose &reading : readings) {
        min = std::min(min, reading.minGrams);
        max = std::max(max, reading.maxGrams);
    }
    const QString span = gramsText(min, max);
    return readings.size() > 1 ? span + u"（%1说）"_s.arg(readings.size()) : span;
}

// A dose not converted, in a cell.
QString gapText(const DoseConversion &conversion)
{
    switch (conversion.gap) {
    case Gap::NoValue: return u"无出处数值"_s;
    case Gap::NotRead: return u"未能读出"_s;
    case Gap::NoCatalogueGrams: return u"组成未注克数"_s;
    case Gap::EraUnverified: return u"出处时代未核"_s;
    case Gap::OtherEra: return u"不适用"_s;
    case Gap::None: break;
    }
    return QString();
}

// A basis or a gap with the scheme named: a measured weight ("按枳实一枚
// （李可表）14.4g") says nothing of the scheme it is used under.
QString named(const DoseScheme &scheme, const QString &text)
{
    return text.contains(scheme.name) ? text : scheme.name + u"：" + text;
}

QString yearOf(const DoseScheme &scheme)
{
    return scheme.year.isEmpty() || scheme.year == u"未核" ? QString() : u"（%1）"_s.arg(scheme.year);
}

// Each herb's conversion under one scheme.
std::vector<DoseConversion> convertAll(const DosedFormula &formula, const DoseScheme &scheme, const DoseTables &tables)
{
    std::vector<DoseConversion> conversions;
    for (const DosedHerb &herb : formula.herbs)
        conversions.push_back(tables.convert(herb.dose, herb.written, formula.era, scheme, herb.grams));
    return conversions;
}

struct SchemeDoses
{
    const DoseScheme &scheme;
    std::vector<DoseConversion> conversions; // one per herb
};

QStringList headersOf(const std::vector<SchemeDoses> &schemes, int servings)
{
    QStringList headers{u"药物"_s, u"原方剂量"_s, u"教材所注"_s};
    const QString each = servings > 0 ? u"每服（%1服）"_s.arg(servings) : u"每服（服数未知）"_s;
    for (const SchemeDoses &doses : schemes)
        headers << doses.scheme.name + u"·每剂"_s << doses.scheme.name + u"·"_s + each;
    headers << u"药典用量"_s << u"折算依据"_s;
    return headers;
}

QStringList rowOf(const DosedFormula &formula, std::size_t at, const std::vector<SchemeDoses> &schemes, int servings,
                  const HerbTable &herbs)
{
    const DosedHerb &herb = formula.herbs[at];
    const auto orDash = [](const QString &text) { return text.isEmpty() ? u"—"_s : text; };
    QStringList row{herb.written, orDash(herb.dose), orDash(herb.modernDose)};
    QStringList bases;
    for (const SchemeDoses &doses : schemes) {
        const DoseConversion &conversion = doses.conversions[at];
        if (!conversion.converted()) {
            const bool none = herb.dose.isEmpty() && conversion.gap == Gap::NotRead;
            row << (none ? u"—"_s : gapText(conversion)) << u"—"_s;
            if (!none)
                bases << named(doses.scheme, conversion.missing);
            continue;
        }
        row << readingsText(conversion.readings)
            << (servings > 0 ? readingsText(perServing(conversion.readings, servings)) : u"服数未知"_s);
        for (const ConvertedDose &reading : conversion.readings)
            bases << named(doses.scheme, reading.basis);
    }
    row << (herb.entry >= 0 ? orDash(herbs.entries()[std::size_t(herb.entry)].doseText) : u"未收入药物表"_s);
    row << bases.join(u'；');
    return row;
}

// A converted dose as the check reads it: the largest grams a 服 of each
// reading, with the scheme and the 服 it was read under.
DoseReading checkedDose(const DosedHerb &herb, const SchemeDoses &doses, const DoseConversion &conversion, int servings)
{
    DoseReading reading{herb.dose.isEmpty() ? herb.modernDose : herb.dose, {}};
    for (const ConvertedDose &converted : perServing(conversion.readings, servings)) {
        const QString grams = gramsText(converted.minGrams, converted.maxGrams);
        const QString taken = servings > 0 ? u"，分%1服，每服约%2"_s.arg(QString::number(servings), grams)
                                           : u"，服数未明，以一剂计%1"_s.arg(grams);
        reading.grams.push_back(DoseGrams{converted.maxGrams, named(doses.scheme, converted.basis) + taken});
    }
    return reading;
}

// The herbs as the check reads them, and a line for each dose the scheme
// gives no grams for.
Prescription prescriptionOf(const DosedFormula &formula, const SchemeDoses &doses, int servings, const HerbTable &herbs,
                            std::vector<CheckLine> &unconverted)
{
    Prescription prescription;
    QHash<int, std::size_t> herbAt;
    for (std::size_t i = 0; i < formula.herbs.size(); ++i) {
        const DosedHerb &herb = formula.herbs[i];
        if (herb.entry < 0) {
            if (!prescription.unrecognised.contains(herb.written))
                prescription.unrecognised.append(herb.written);
            continue;
        }
        if (!herbAt.contains(herb.entry)) {
            herbAt.insert(herb.entry, prescription.herbs.size());
            prescription.herbs.push_back(PrescribedHerb{herb.entry, {}});
        }
        const DoseConversion &conversion = doses.conversions[i];
        if (conversion.converted()) {
            prescription.herbs[herbAt.value(herb.entry)].doses.push_back(
                checkedDose(herb, doses, conversion, servings));
        } else if (!herb.dose.isEmpty() || !herb.modernDose.isEmpty()) {
            const QString &name = herbs.entries()[std::size_t(herb.entry)].name;
            unconverted.push_back(CheckLine{
                Severity::Unchecked, CheckLine::Kind::Dose,
                u"【未核】用量：%1 %2 未按%3折算（%4），未作比较，不可视为适量。"_s.arg(
                    name, herb.dose.isEmpty() ? herb.modernDose : herb.dose, doses.scheme.name, conversion.missing)});
        }
    }
    return prescription;
}

PrescriptionCheck checkOf(const DosedFormula &formula, const SchemeDoses &doses, int servings, const HerbTable &herbs)
{
    std::vector<CheckLine> unconverted;
    const Prescription prescription = prescriptionOf(formula, doses, servings, herbs, unconverted);
    PrescriptionCheck check = checkPrescription(prescription, herbs);
    const bool anyConverted = std::any_of(prescription.herbs.begin(), prescription.herbs.end(),
                                          [](const PrescribedHerb &herb) { return !herb.doses.empty(); });
    // "未输入剂量" would be untrue where doses were written but none converted.
    if (!anyConverted && !unconverted.empty())
        check.lines.erase(std::remove_if(check.lines.begin(), check.lines.end(),
                                         [](const CheckLine &line) {
                                             return line.kind == CheckLine::Kind::NothingFound
                                                    && line.text.contains(u"未输入剂量");
                                         }),
                          check.lines.end());
    check.lines.insert(check.lines.end(), unconverted.begin(), unconverted.end());
    std::stable_sort(check.lines.begin(), check.lines.end(),
                     [](const CheckLine &a, const CheckLine &b) { return a.severity < b.severity; });
    return check;
}

QString summaryOf(const DosedFormula &formula, const SchemeDoses &doses, const PrescriptionCheck &check, int servings)
{
    const auto converted = std::count_if(doses.conversions.begin(), doses.conversions.end(),
                                         [](const DoseConversion &c) { return c.converted(); });
    const auto above = std::count_if(check.lines.begin(), check.lines.end(), [](const CheckLine &line) {
        return line.kind == CheckLine::Kind::Dose && line.severity == Severity::Hazard;
    });
    const QString taken = servings > 0 ? u"每剂分%1服"_s.arg(servings) : u"服数未知"_s;
    return u"%1：%2味药，按%3折算%4味，%5味未折算；%6；超出药典用量%7处。"_s.arg(formula.name)
        .arg(formula.herbs.size())
        .arg(doses.scheme.name)
        .arg(converted)
        .arg(qsizetype(formula.herbs.size()) - converted)
        .arg(taken)
        .arg(above);
}

} // namespace

QString gramFigure(double grams)
{
    QString text = QString::number(grams, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

DosedFormula DosedFormula::fromRecord(const FormulaRecord &record, const DoseTables &tables, const HerbTable &herbs)
{
    DosedFormula formula;
    formula.number = record.number;
    formula.name = record.name;
    formula.source = record.source;
    if (const BookEra *book = tables.book(record.source))
        formula.era = book->era;
    for (const CompositionItem &item : parseComposition(record.composition))
        formula.herbs.push_back(DosedHerb{herbs.resolve(item.herb), item.herb, item.dose, item.modernDose, item.grams});
    formula.servings = readServingCount(record.usage);
    return formula;
}

DoseComparison compareDoses(const DosedFormula &formula, const std::vector<const DoseScheme *> &schemes, int servings,
                            const DoseTables &tables, const HerbTable &herbs)
{
    std::vector<SchemeDoses> doses;
    for (const DoseScheme *scheme : schemes)
        doses.push_back(SchemeDoses{*scheme, convertAll(formula, *scheme, tables)});
    DoseComparison comparison;
    comparison.headers = headersOf(doses, servings);
    for (std::size_t i = 0; i < formula.herbs.size(); ++i)
        comparison.rows.push_back(rowOf(formula, i, doses, servings, herbs));
    const DoseScheme &first = doses.front().scheme;
    comparison.heading = servings > 0
                             ? u"按%1%2折算，每剂分%3服，以每服之量对照药典用量："_s.arg(first.name, yearOf(first),
                                                                                         QString::number(servings))
                             : u"按%1%2折算，服数未知，以一剂之量对照药典用量："_s.arg(first.name, yearOf(first));
    comparison.check = checkOf(formula, doses.front(), servings, herbs);
    comparison.summary = summaryOf(formula, doses.front(), comparison.check, servings);
    return comparison;
}

QString DoseComparison::text() const
{
    QStringList lines{headers.join(u'\t')};
    for (const QStringList &row : rows)
        lines << row.join(u'\t');
    lines << QString() << heading << check.text();
    return lines.join(u'\n');
}
