// SPDX-License-Identifier: MIT
#include "herbs/FormulaComparison.h"

#include "catalogue/FormulaRows.h"
#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"
#include "platform/data/UnicodeTextRules.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The entry and the herbs it is a form of, nearest first (制附子, 附子).
std::vector<int> formChain(int entry, const HerbTable &table)
{
    std::vector<int> chain{entry};
    for (std::size_t steps = 0; steps < table.entries().size(); ++steps) {
        const int parent = table.resolve(table.entries()[std::size_t(chain.back())].parent);
        if (parent < 0)
            break;
        chain.push_back(parent);
    }
    return chain;
}

// What makes two herbs the same: the herb their entries are forms of (the
// top of the 属 chain: 生附子, 炮附子 and 制附子 are 附子), or the folded
// name as written.
QString identity(const FormulaHerb &herb, const HerbTable &table)
{
    if (herb.entry >= 0)
        return QString::number(formChain(herb.entry, table).back());
    return QString::fromStdU16String(
        searchFolded(std::u16string_view(QStringView(herb.written).utf16(), std::size_t(herb.written.size()))));
}

// The name two same herbs are shown under: the nearest herb both are forms
// of (炙甘草 and 炙甘草: 炙甘草; 炙甘草 and 甘草: 甘草; 炮附子 and 制附子: 附子).
QString sharedName(const FormulaHerb &a, const FormulaHerb &b, const HerbTable &table)
{
    if (a.entry < 0 || b.entry < 0)
        return a.written;
    const std::vector<int> first = formChain(a.entry, table);
    for (const int form : formChain(b.entry, table))
        if (std::find(first.begin(), first.end(), form) != first.end())
            return table.entries()[std::size_t(form)].name;
    return a.written;
}

QString doseOrNone(const FormulaHerb &herb)
{
    if (herb.dose.isEmpty() && herb.modernDose.isEmpty())
        return u"用量未载"_s;
    return herb.modernDose.isEmpty() ? herb.dose : herb.dose + u"（"_s + herb.modernDose + u"）"_s;
}

// A shared herb's dose, with its form where the formula writes it otherwise
// than the shared name: 作炮附子 一枚（3g）.
QString withWritten(const FormulaHerb &herb, const QString &shared)
{
    const QString dose = doseOrNone(herb);
    return herb.written == shared ? dose : u"作"_s + herb.written + u' ' + dose;
}

// 功用 and 主治 as the catalogue stores them may break lines with <br>:
// the comparison breaks them with a line break.
QString withLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'<' && QStringView(text).sliced(i).startsWith(u"<br", Qt::CaseInsensitive)) {
            qsizetype end = i + 3;
            while (end < text.size() && (text[end] == u' ' || text[end] == u'/'))
                ++end;
            if (end < text.size() && text[end] == u'>') {
                out += u'\n';
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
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
    comparison.firstFunctions = withLineBreaks(first.functions);
    comparison.secondFunctions = withLineBreaks(second.functions);
    comparison.firstIndications = withLineBreaks(first.indications);
    comparison.secondIndications = withLineBreaks(second.indications);
    comparison.firstDeciphered = first.formula.deciphered;
    comparison.secondDeciphered = second.formula.deciphered;

    const std::vector<FormulaHerb> &a = first.formula.herbs;
    const std::vector<FormulaHerb> &b = second.formula.herbs;
    QHash<QString, std::vector<std::size_t>> unusedInSecond; // identity → positions in b, in order
    for (std::size_t j = b.size(); j-- > 0;)
        unusedInSecond[identity(b[j], table)].push_back(j);
    std::vector<bool> usedInSecond(b.size(), false);
    for (const FormulaHerb &herb : a) {
        std::vector<std::size_t> &same = unusedInSecond[identity(herb, table)];
        if (same.empty()) {
            comparison.onlyFirst.push_back(ComparedHerb{herb.written, doseOrNone(herb), {}});
            continue;
        }
        const std::size_t match = same.back();
        same.pop_back();
        usedInSecond[match] = true;
        const QString shared = sharedName(herb, b[match], table);
        comparison.both.push_back(ComparedHerb{shared, withWritten(herb, shared), withWritten(b[match], shared)});
    }
    for (std::size_t j = 0; j < b.size(); ++j)
        if (!usedInSecond[j])
            comparison.onlySecond.push_back(ComparedHerb{b[j].written, {}, doseOrNone(b[j])});
    return comparison;
}

// Names and texts are the user's own (a 方名 may hold "%1"): joined as they
// are, never through QString::arg.
QString FormulaComparison::text() const
{
    QStringList lines{u"组成对比："_s + firstName + u" 与 "_s + secondName};
    const auto list = [&](const QString &title, const std::vector<ComparedHerb> &herbs, auto line,
                          const QString &none = u"（无）"_s) {
        lines.append(title);
        if (herbs.empty())
            lines.append(u"  "_s + none);
        for (const ComparedHerb &herb : herbs)
            lines.append(u"  "_s + line(herb));
    };
    list(
        u"两方共有："_s, both,
        [&](const ComparedHerb &herb) -> QString {
            return herb.name + u"："_s + firstName + u' ' + herb.firstDose + u"；"_s + secondName + u' '
                   + herb.secondDose;
        },
        bothRead() ? u"（无）"_s : unreadableText());
    list(
        u"仅"_s + firstName + u"有："_s, onlyFirst,
        [](const ComparedHerb &herb) -> QString { return herb.name + u' ' + herb.firstDose; },
        firstDeciphered ? u"（无）"_s : unreadableComposition());
    list(
        u"仅"_s + secondName + u"有："_s, onlySecond,
        [](const ComparedHerb &herb) -> QString { return herb.name + u' ' + herb.secondDose; },
        secondDeciphered ? u"（无）"_s : unreadableComposition());
    for (const auto &[title, firstText, secondText] : {std::tuple{u"功用："_s, firstFunctions, secondFunctions},
                                                       std::tuple{u"主治："_s, firstIndications, secondIndications}}) {
        lines.append(title);
        lines.append(u"  "_s + firstName + u"："_s + firstText);
        lines.append(u"  "_s + secondName + u"："_s + secondText);
    }
    return lines.join(u'\n');
}

QString FormulaComparison::unreadableText() const
{
    QStringList unreadable;
    if (!firstDeciphered)
        unreadable.append(firstName);
    if (!secondDeciphered && (secondName != firstName || unreadable.isEmpty()))
        unreadable.append(secondName);
    return unreadable.join(u'、') + u"的"_s + unreadableComposition() + u"，无从比较组成"_s;
}

QString FormulaComparison::summary() const
{
    if (!bothRead())
        return firstName + u"与"_s + secondName + u"："_s + unreadableText() + u"。"_s;
    return firstName + u"与"_s + secondName + u"：两方共有"_s + QString::number(both.size()) + u"味，仅"_s + firstName
           + u"有"_s + QString::number(onlyFirst.size()) + u"味，仅"_s + secondName + u"有"_s
           + QString::number(onlySecond.size()) + u"味。"_s;
}
