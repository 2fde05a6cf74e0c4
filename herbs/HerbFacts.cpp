// SPDX-License-Identifier: MIT
#include "herbs/HerbFacts.h"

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
