// SPDX-License-Identifier: MIT
#include "herbs/HerbFacts.h"

using namespace Qt::StringLiterals;

QString pregnancyWord(PregnancyUse use)
{
    switch (use) {
    case PregnancyUse::Forbidden: return u"孕妇禁用"_s;
    case PregnancyUse::Avoid: return u"孕妇忌用"_s;
    case PregnancyUse::Caution: return u"孕妇慎用"_s;
    case PregnancyUse::None:
    case PregnancyUse::Unverified: break;
    }
    return {};
}

QString toxicityWord(HerbToxicity toxicity)
{
    switch (toxicity) {
    case HerbToxicity::Great: return u"有大毒"_s;
    case HerbToxicity::Toxic: return u"有毒"_s;
    case HerbToxicity::Slight: return u"有小毒"_s;
    case HerbToxicity::None:
    case HerbToxicity::Unverified: break;
    }
    return {};
}

QString citedSource(const QString &source)
{
    bool quoted = false;
    qsizetype end = 0;
    for (; end < source.size(); ++end) {
        const QChar c = source[end];
        if (c == u'“' || c == u'”')
            quoted = c == u'“';
        else if (!quoted && (c == u'(' || c == u'（' || c == u'；' || c == u'，' || c == u','))
            break;
    }
    const QString cited = source.first(end).trimmed();
    return cited.isEmpty() ? u"药物表未注依据"_s : cited;
}

QString ruleCitation(const IncompatibilityRule &rule)
{
    const bool rhyme = rule.kind == u"十八反" || rule.kind == u"十九畏";
    const qsizetype workEnd = rule.source.indexOf(u'》');
    if (rhyme && rule.source.startsWith(u'《') && workEnd > 0)
        return rule.source.first(workEnd + 1) + rule.kind;
    return citedSource(rule.source);
}
