// SPDX-License-Identifier: MIT
#include "herbs/HerbFacts.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
const std::pair<PregnancyUse, QString> PregnancyWords[] = {
    {PregnancyUse::Forbidden, u"孕妇禁用"_s}, {PregnancyUse::Avoid, u"孕妇忌用"_s}, {PregnancyUse::Caution, u"孕妇慎用"_s}};
const std::pair<HerbToxicity, QString> ToxicityWords[] = {
    {HerbToxicity::Great, u"有大毒"_s}, {HerbToxicity::Toxic, u"有毒"_s}, {HerbToxicity::Slight, u"有小毒"_s}};
// clang-format on

template<typename Value, std::size_t N>
QString wordOf(Value value, const std::pair<Value, QString> (&words)[N])
{
    for (const auto &[graded, word] : words)
        if (graded == value)
            return word;
    return {};
}

} // namespace

QString pregnancyWord(PregnancyUse use)
{
    return wordOf(use, PregnancyWords);
}

QString toxicityWord(HerbToxicity toxicity)
{
    return wordOf(toxicity, ToxicityWords);
}

QString citedSource(const QString &source)
{
    const QString text = source.trimmed();
    if (text.isEmpty())
        return u"药物表未注依据"_s;
    // A source that names no work (an address, a catalogue read) is not cited.
    if (!text.startsWith(u'《'))
        return u"见药物表所注来源"_s;
    bool quoted = false;
    qsizetype end = 0;
    for (; end < text.size(); ++end) {
        const QChar c = text[end];
        if (c == u'“') {
            quoted = true;
        } else if (c == u'”' && quoted) {
            ++end; // the entry's name closes the citation
            break;
        } else if (!quoted && (c == u'(' || c == u'（' || c == u'；' || c == u'，' || c == u',')) {
            break;
        }
    }
    return text.first(end).trimmed();
}

QString ruleCitation(const IncompatibilityRule &rule)
{
    const bool rhyme = rule.kind == u"十八反" || rule.kind == u"十九畏";
    const qsizetype workEnd = rule.source.indexOf(u'》');
    if (rhyme && rule.source.startsWith(u'《') && workEnd > 0)
        return rule.source.first(workEnd + 1) + rule.kind;
    return citedSource(rule.source);
}

std::vector<int> ruleSideMembers(const QString &name, const HerbTable &table)
{
    if (table.isGroup(name))
        return table.groupMembers(name);
    return table.withDescendants(table.resolve(name));
}

namespace {

bool names(const QString &side, int entry, const HerbTable &table)
{
    const std::vector<int> members = ruleSideMembers(side, table);
    return std::find(members.begin(), members.end(), entry) != members.end();
}

// "甘草反甘遂、海藻", "半夏不宜与附子、草乌同用": a rule as it reads.
QString ruleAsWritten(const IncompatibilityRule &rule)
{
    const QString second = rule.second.join(u'、');
    if (rule.kind == u"十八反")
        return rule.first + u"反"_s + second;
    if (rule.kind == u"十九畏")
        return rule.first + u"畏"_s + second;
    return rule.first + u"不宜与"_s + second + u"同用"_s;
}

// The rule's line for a herb it names: the herbs of the other side, the rule
// as written where that is not plain from them, and its source.
QString ruleLine(const IncompatibilityRule &rule, int entry, const HerbTable &table)
{
    const QString &name = table.entries()[std::size_t(entry)].name;
    const bool first = names(rule.first, entry, table);
    const QString others = first ? rule.second.join(u'、') : rule.first;
    const bool plain = first && rule.first == name && rule.kind == u"不宜同用";
    return rule.kind + u"：不宜与"_s + others + u"同用"_s
           + (plain ? QString() : QString(u"（"_s + ruleAsWritten(rule) + u"）"_s)) + u"。依据："_s
           + ruleCitation(rule);
}

QString toxicityFact(HerbToxicity toxicity)
{
    switch (toxicity) {
    case HerbToxicity::None: return u"无（所据未言有毒）"_s;
    case HerbToxicity::Unverified: return u"未核（尚未核对药典，不可视为无毒）"_s;
    default: return toxicityWord(toxicity);
    }
}

QString pregnancyFact(PregnancyUse use)
{
    switch (use) {
    case PregnancyUse::None: return u"无（所据未言孕妇禁用、忌用或慎用）"_s;
    case PregnancyUse::Unverified: return u"未核（尚未核对药典，不可视为安全）"_s;
    default: return pregnancyWord(use);
    }
}

QString doseFact(const HerbEntry &herb)
{
    if (herb.doseText.isEmpty() || herb.doseText == u"未核")
        return u"未核（药典用量尚未核对）"_s;
    return herb.doseText;
}

QString headingOf(const HerbEntry &herb)
{
    QString heading = herb.name;
    if (!herb.parent.isEmpty())
        heading += u"（属"_s + herb.parent + u"）"_s;
    if (!herb.aliases.isEmpty())
        heading += u"，又名"_s + herb.aliases.join(u'、');
    return heading;
}

} // namespace

QString herbFactsText(int entry, const HerbTable &table)
{
    const HerbEntry &herb = table.entries()[std::size_t(entry)];
    QStringList lines{headingOf(herb),
                      u"性味与归经："_s + (herb.nature.isEmpty() ? u"药物表未载"_s : herb.nature),
                      u"毒性："_s + toxicityFact(herb.toxicity),
                      u"用量："_s + doseFact(herb),
                      u"孕妇："_s + pregnancyFact(herb.pregnancy),
                      u"以上依据："_s + citedSource(herb.source)};
    QStringList rules;
    for (const IncompatibilityRule &rule : table.rules()) {
        const auto namesHerb = [&](const QString &side) { return names(side, entry, table); };
        if (namesHerb(rule.first) || std::any_of(rule.second.begin(), rule.second.end(), namesHerb))
            rules.append(ruleLine(rule, entry, table));
    }
    if (rules.isEmpty())
        lines.append(u"配伍禁忌：药物表所载十八反、十九畏及药典“不宜同用”中未见此药。"_s);
    else
        lines.append(u"配伍禁忌（%1条）："_s.arg(rules.size()) + u'\n' + rules.join(u'\n'));
    return lines.join(u'\n');
}
