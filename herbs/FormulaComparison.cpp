// SPDX-License-Identifier: MIT
#include "herbs/FormulaComparison.h"

#include "catalogue/FormulaRows.h"
#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"
#include "platform/data/UnicodeTextRules.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// What makes two herbs the same: the entry, or the folded name as written.
QString identity(const FormulaHerb &herb)
{
    if (herb.entry >= 0)
        return QString::number(herb.entry);
    return QString::fromStdU16String(
        searchFolded(std::u16string_view(QStringView(herb.written).utf16(), std::size_t(herb.written.size()))));
}

QString displayName(const FormulaHerb &herb, const HerbTable &table)
{
    return herb.entry >= 0 ? table.entries()[std::size_t(herb.entry)].name : herb.written;
}

QString doseText(const FormulaHerb &herb)
{
    QString text = herb.dose;
    if (!herb.modernDose.isEmpty())
        text += u"（%1）"_s.arg(herb.modernDose);
    return text;
}

QString doseOrNone(const FormulaHerb &herb)
{
    const QString dose = doseText(herb);
    return dose.isEmpty() ? u"用量未载"_s : dose;
}

QString withWritten(const FormulaHerb &herb, const HerbTable &table)
{
    const QString name = displayName(herb, table);
    // Written otherwise than the table's name: 麦门冬 for 麦冬.
    const QString written = herb.written != name ? u"作%1 "_s.arg(herb.written) : QString();
    const QString dose = doseText(herb);
    const QString text = QString(written + (dose.isEmpty() ? u"用量未载"_s : dose)).trimmed();
    return text;
}

} // namespace

FormulaDetails FormulaDetails::fromFields(qint64 number, const QString &name, const QString &source,
                                          const QString &composition, const QString &functions,
                                          const QString &indications, const HerbTable &table)
{
    FormulaDetails details{Formula{number, name, source, {}}, functions, indications};
    for (const CompositionItem &item : parseComposition(composition))
        details.formula.herbs.push_back(FormulaHerb{table.resolve(item.herb), item.herb, item.dose, item.modernDose});
    return details;
}

std::optional<FormulaDetails> readFormulaDetails(const SqliteDatabase &db, const QString &key, qint64 number,
                                                 const HerbTable &table)
{
    const std::optional<FormulaRecord> record = readFormulaRecord(db, key, number);
    if (!record)
        return std::nullopt;
    FormulaDetails details = FormulaDetails::fromFields(number, record->name, record->source, record->composition,
                                                        record->functions, record->indications, table);
    details.formula.deciphered = record->deciphered;
    return details;
}

FormulaComparison compareFormulas(const FormulaDetails &first, const FormulaDetails &second, const HerbTable &table)
{
    FormulaComparison comparison;
    comparison.firstName = first.formula.name;
    comparison.secondName = second.formula.name;
    comparison.firstFunctions = first.functions;
    comparison.secondFunctions = second.functions;
    comparison.firstIndications = first.indications;
    comparison.secondIndications = second.indications;

    const std::vector<FormulaHerb> &a = first.formula.herbs;
    const std::vector<FormulaHerb> &b = second.formula.herbs;
    std::vector<bool> usedInSecond(b.size(), false);
    for (const FormulaHerb &herb : a) {
        const QString key = identity(herb);
        std::size_t match = b.size();
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (!usedInSecond[j] && identity(b[j]) == key) {
                match = j;
                break;
            }
        }
        if (match < b.size()) {
            usedInSecond[match] = true;
            comparison.both.push_back(
                ComparedHerb{displayName(herb, table), withWritten(herb, table), withWritten(b[match], table)});
        } else {
            comparison.onlyFirst.push_back(ComparedHerb{herb.written, doseOrNone(herb), {}});
        }
    }
    for (std::size_t j = 0; j < b.size(); ++j)
        if (!usedInSecond[j])
            comparison.onlySecond.push_back(ComparedHerb{b[j].written, {}, doseOrNone(b[j])});
    return comparison;
}

QString FormulaComparison::text() const
{
    QStringList lines;
    lines.append(u"组成对比：%1 与 %2"_s.arg(firstName, secondName));
    lines.append(u"两方共有："_s);
    if (both.empty())
        lines.append(u"  （无）"_s);
    for (const ComparedHerb &herb : both)
        lines.append(u"  %1：%2 %3；%4 %5"_s.arg(herb.name, firstName, herb.firstDose, secondName, herb.secondDose));
    lines.append(u"仅%1有："_s.arg(firstName));
    if (onlyFirst.empty())
        lines.append(u"  （无）"_s);
    for (const ComparedHerb &herb : onlyFirst)
        lines.append(u"  %1 %2"_s.arg(herb.name, herb.firstDose));
    lines.append(u"仅%1有："_s.arg(secondName));
    if (onlySecond.empty())
        lines.append(u"  （无）"_s);
    for (const ComparedHerb &herb : onlySecond)
        lines.append(u"  %1 %2"_s.arg(herb.name, herb.secondDose));
    lines.append(u"功用："_s);
    lines.append(u"  %1：%2"_s.arg(firstName, firstFunctions));
    lines.append(u"  %1：%2"_s.arg(secondName, secondFunctions));
    lines.append(u"主治："_s);
    lines.append(u"  %1：%2"_s.arg(firstName, firstIndications));
    lines.append(u"  %1：%2"_s.arg(secondName, secondIndications));
    return lines.join(u'\n');
}
