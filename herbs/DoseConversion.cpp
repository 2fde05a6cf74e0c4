// SPDX-License-Identifier: MIT
// A classical dose converted into grams under one scheme. No
// QRegularExpression: this may run on the herb index loader's thread.
#include "herbs/DoseSchemes.h"

#include "herbs/HerbTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Gap = DoseConversion::Gap;

const QStringList WeightUnits = {u"斤"_s, u"两"_s, u"钱"_s, u"分"_s, u"铢"_s};

QString figure(double value)
{
    return QString::number(value, 'g', 6);
}

QString amountText(double min, double max)
{
    return min == max ? figure(min) : u"%1～%2"_s.arg(figure(min), figure(max));
}

DoseConversion missing(DoseConversion::Gap gap, const QString &why)
{
    DoseConversion conversion;
    conversion.gap = gap;
    conversion.missing = why;
    return conversion;
}

} // namespace

DoseConversion DoseTables::convert(QStringView written, const QString &herb, const QString &era,
                                   const DoseScheme &scheme, std::optional<double> catalogueGrams) const
{
    if (scheme.fromComposition) {
        if (!catalogueGrams)
            return missing(Gap::NoCatalogueGrams, u"组成未注克数"_s);
        return DoseConversion{{ConvertedDose{*catalogueGrams, *catalogueGrams, u"按组成所注克数"_s}}, Gap::None, {}};
    }
    const std::optional<ClassicalDose> dose = readClassicalDose(written);
    if (!dose)
        return missing(Gap::NotRead, u"剂量“%1”未能读出"_s.arg(written.toString()));
    if (era.isEmpty())
        return missing(Gap::EraUnverified, u"出处之时代未核"_s);
    if (!scheme.eras.contains(era))
        return missing(Gap::OtherEra, u"%1不适用于%2之书"_s.arg(scheme.name, era));
    if (WeightUnits.contains(dose->unit))
        return convertWeight(*dose, scheme);
    return convertMeasured(*dose, herb, era, scheme);
}

DoseConversion DoseTables::convertWeight(const ClassicalDose &dose, const DoseScheme &scheme) const
{
    const DoseUnitValue grams = scheme.units.value(dose.unit);
    if (!grams)
        return missing(Gap::NoValue, u"“%1”在%2中无有据之值"_s.arg(dose.unit, scheme.name));
    const QString basis = u"按%1 一%2≈%3g"_s.arg(scheme.name, dose.unit, figure(*grams));
    return DoseConversion{{ConvertedDose{dose.min * *grams, dose.max * *grams, basis}}, Gap::None, {}};
}

DoseConversion DoseTables::convertMeasured(const ClassicalDose &dose, const QString &herb, const QString &era,
                                           const DoseScheme &scheme) const
{
    DoseConversion conversion;
    for (const DoseMeasure &measure : m_measures) {
        if (!measure.value || !measure.units.contains(dose.unit) || !measure.eras.contains(era)
            || !measureCovers(measure, herb))
            continue;
        double unitGrams = 1;
        QString basis =
            u"按%1 %2%3≈%4%5"_s.arg(measure.name, figure(measure.per), dose.unit,
                                    amountText(measure.value->first, measure.value->second), measure.valueUnit);
        if (measure.valueUnit == u"g"_s) {
            if (!scheme.usesMeasured)
                continue;
        } else {
            const DoseUnitValue classical = scheme.units.value(measure.valueUnit);
            if (!classical)
                continue;
            unitGrams = *classical;
            basis += u"，%1 一%2≈%3g"_s.arg(scheme.name, measure.valueUnit, figure(unitGrams));
        }
        const double scale = unitGrams / measure.per;
        conversion.readings.push_back(
            ConvertedDose{dose.min * measure.value->first * scale, dose.max * measure.value->second * scale, basis});
    }
    if (!conversion.converted())
        conversion = missing(Gap::NoValue, u"“%1”在%2中无有据之值"_s.arg(herb + dose.unit, scheme.name));
    return conversion;
}

bool DoseTables::measureCovers(const DoseMeasure &measure, const QString &herb) const
{
    if (measure.herb.isEmpty())
        return true;
    if (!m_herbs)
        return measure.herb == herb;
    const int asked = m_herbs->resolve(herb);
    if (asked < 0)
        return false;
    const std::vector<int> covered = m_herbs->withDescendants(m_herbs->resolve(measure.herb));
    return std::find(covered.begin(), covered.end(), asked) != covered.end();
}
