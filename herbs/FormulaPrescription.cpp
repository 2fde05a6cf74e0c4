// SPDX-License-Identifier: MIT
#include "herbs/FormulaPrescription.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The modern dose of the brackets in grams: one figure as written, a range
// at its upper end; nothing for a count, 适量 or no dose.
std::optional<DoseReading> modernGrams(const QString &modernDose)
{
    const std::optional<GramRange> range = readGramRange(modernDose);
    if (!range)
        return std::nullopt;
    const QString convention = range->high > range->low ? u"取上限"_s : QString();
    return DoseReading{modernDose.trimmed(), {DoseGrams{range->high, convention}}};
}

} // namespace

Prescription prescriptionOf(const Formula &formula)
{
    Prescription prescription;
    QHash<int, std::size_t> herbAt;
    for (const FormulaHerb &herb : formula.herbs) {
        if (herb.entry < 0) {
            if (!prescription.unrecognised.contains(herb.written))
                prescription.unrecognised.append(herb.written);
            continue;
        }
        auto at = herbAt.constFind(herb.entry);
        if (at == herbAt.constEnd()) {
            at = herbAt.insert(herb.entry, prescription.herbs.size());
            prescription.herbs.push_back(PrescribedHerb{herb.entry, {}});
        }
        if (std::optional<DoseReading> dose = modernGrams(herb.modernDose))
            prescription.herbs[*at].doses.push_back(std::move(*dose));
    }
    return prescription;
}

QString formulaCheckReading(const Formula &formula)
{
    QStringList herbs;
    for (const FormulaHerb &herb : formula.herbs)
        herbs.append(herb.modernDose.isEmpty() ? herb.written : herb.written + u' ' + herb.modernDose);
    return u"按方剂“"_s + formula.name + u"”组成检查："_s + herbs.join(u'、');
}
