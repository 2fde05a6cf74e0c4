// SPDX-License-Identifier: MIT
#include "herbs/ServingCount.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// 一 to 十, 再 and 两 (2); 0 for any other character.
int countValue(QChar c)
{
    static const QString Digits = u"一二三四五六七八九十"_s;
    if (c == u'再' || c == u'两')
        return 2;
    return int(Digits.indexOf(c)) + 1;
}

struct Found
{
    int count = 0;
    qsizetype start = -1;
    qsizetype end = -1;
};

// "分温三服", "温分三服", "分三服", "分三次服", "作二服", "日三服", "日三夜一服",
// "日再服": `lead` then an optional 温, a count, an optional 次, then 服.
Found countAfter(QStringView text, QStringView lead)
{
    for (qsizetype from = text.indexOf(lead); from >= 0; from = text.indexOf(lead, from + 1)) {
        qsizetype at = from + lead.size();
        if (at < text.size() && text[at] == u'温')
            ++at;
        const int count = at < text.size() ? countValue(text[at]) : 0;
        if (count <= 0)
            continue;
        ++at;
        int extra = 0;
        if (text.mid(at).startsWith(u"夜") && at + 1 < text.size() && countValue(text[at + 1]) > 0) {
            extra = countValue(text[at + 1]);
            at += 2;
        }
        if (at < text.size() && text[at] == u'次')
            ++at;
        if (at < text.size() && text[at] == u'服')
            return {count + extra, from, at + 1};
    }
    return {};
}

// "煮取三升，……温服一升" (or 杯, 碗, 合): what is made over what is taken at a time.
Found madeOverTaken(QStringView text)
{
    const qsizetype made = text.indexOf(u"煮取");
    if (made < 0 || made + 3 >= text.size())
        return {};
    const int amount = countValue(text[made + 2]);
    const QChar vessel = text[made + 3];
    // 煮取二升半, 煮取一升二合: no whole count of vessels.
    if (made + 4 < text.size() && (text[made + 4] == u'半' || countValue(text[made + 4]) > 0))
        return {};
    const qsizetype taken = text.indexOf(u"服", made);
    if (amount <= 0 || taken < 0 || taken + 2 >= text.size() || text[taken + 2] != vessel)
        return {};
    const int each = countValue(text[taken + 1]);
    if (each <= 0 || amount % each != 0 || text.mid(made + 4, taken - made - 4).contains(u"煮取"))
        return {};
    return {amount / each, made, taken + 3};
}

} // namespace

std::optional<ServingCount> readServingCount(QStringView usage)
{
    const qsizetype modern = usage.indexOf(u"现代用法");
    const QStringView method = modern < 0 ? usage : usage.left(modern);
    if (method.contains(u"每服"))
        return std::nullopt;
    if (const qsizetype at = method.indexOf(u"顿服"); at >= 0)
        return ServingCount{1, method.mid(at, 2).toString()};
    for (const QStringView lead : {QStringView(u"温分"), QStringView(u"分"), QStringView(u"作")}) {
        if (const Found found = countAfter(method, lead); found.count > 0)
            return ServingCount{found.count, method.mid(found.start, found.end - found.start).toString()};
    }
    if (const Found found = madeOverTaken(method); found.count > 0)
        return ServingCount{found.count, method.mid(found.start, found.end - found.start).toString()};
    if (const Found found = countAfter(method, u"日"); found.count > 0)
        return ServingCount{found.count, method.mid(found.start, found.end - found.start).toString()};
    return std::nullopt;
}
