// SPDX-License-Identifier: MIT
#include "herbs/HerbQuery.h"

#include "herbs/HerbTable.h"

#include <QStringView>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The longest dose written onto a name that is looked for (细辛0.006 kg).
constexpr qsizetype MaxDoseLength = 24;
// How many of the names not read the reading lists.
constexpr qsizetype UnreadListed = 10;

// Whether a code point shows nothing and is dropped from a query: format
// characters (zero-width space and joiners, U+FEFF, bidi marks, tags),
// variation selectors, stray surrogates and control characters other than
// whitespace.
bool isInvisible(char32_t c)
{
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_Surrogate: return true;
    case QChar::Other_Control: return !QChar::isSpace(c);
    default: return false;
    }
}

QString visibleText(const QString &text)
{
    QString visible;
    visible.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if (!isInvisible(c))
            visible.append(QStringView(text).mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return visible;
}

bool isSeparator(QChar c)
{
    return c.isSpace() || QStringView(u"、,;，；").contains(c);
}

// The words of a query, as views into it. A unit typed apart from its
// figure belongs to it: "6 g", "30 克", "0.1 kg", "细辛6 g".
std::vector<QStringView> wordsOf(QStringView text)
{
    std::vector<QStringView> words;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype gap = at;
        while (at < text.size() && isSeparator(text[at]))
            ++at;
        const qsizetype start = at;
        while (at < text.size() && !isSeparator(text[at]))
            ++at;
        if (at == start)
            break;
        const QStringView word = text.mid(start, at - start);
        const bool blanksBefore =
            std::all_of(text.begin() + gap, text.begin() + start, [](QChar c) { return c.isSpace(); });
        if (!words.empty() && blanksBefore && measureLengthAt(word) == word.size()) {
            const QChar last = words.back().back();
            if (last.isDigit() || isChineseNumeral(last)) {
                words.back() = text.mid(words.back().data() - text.data(), at - (words.back().data() - text.data()));
                continue;
            }
        }
        words.push_back(word);
    }
    return words;
}

// A name with a dose written onto it (细辛6, 细辛6g, 麻黄三两, xixin6g): the
// longest tail that is a dose and leaves a name that names a herb.
bool readDoseOnName(QueryTerm &term, const HerbMatcher &matcher)
{
    const QString word = term.text;
    for (qsizetype at = std::max<qsizetype>(1, word.size() - MaxDoseLength); at < word.size(); ++at) {
        std::optional<DoseReading> dose = readDose(QStringView(word).mid(at));
        if (!dose)
            continue;
        const QString name = word.left(at).trimmed();
        HerbMatch named = matcher.match(name);
        if (named.by == HerbMatch::By::Nothing)
            continue;
        term.text = name;
        term.match = std::move(named);
        term.dose = std::move(dose);
        return true;
    }
    return false;
}

QString names(const HerbTable &table, const std::vector<int> &entries, const QString &separator)
{
    QStringList list;
    for (const int entry : entries)
        list.append(table.entries()[std::size_t(entry)].name);
    return list.join(separator);
}

QString readingOf(const QueryTerm &term, const HerbTable &table)
{
    const HerbMatch &match = term.match;
    if (match.by == HerbMatch::By::Nothing)
        return u"未找到：%1"_s.arg(term.text);
    QStringList parts;
    for (const int entry : match.entries) {
        QString part = table.entries()[std::size_t(entry)].name;
        std::vector<int> descendants = table.withDescendants(entry);
        descendants.erase(std::remove(descendants.begin(), descendants.end(), entry), descendants.end());
        if (!descendants.empty())
            part += u"（含%1）"_s.arg(names(table, descendants, u"、"_s));
        parts.append(part);
    }
    QString reading = parts.join(u"或"_s);
    if (match.by != HerbMatch::By::Name)
        reading = term.text + u" → "_s + reading;
    if (term.excluded)
        return u"不含"_s + reading;
    return term.dose ? reading + u' ' + describeDose(*term.dose) : reading;
}

} // namespace

std::vector<const QueryTerm *> HerbQuery::included() const
{
    std::vector<const QueryTerm *> found;
    for (const QueryTerm &term : terms)
        if (!term.excluded && !term.match.entries.empty())
            found.push_back(&term);
    return found;
}

std::vector<const QueryTerm *> HerbQuery::excluded() const
{
    std::vector<const QueryTerm *> found;
    for (const QueryTerm &term : terms)
        if (term.excluded && !term.match.entries.empty())
            found.push_back(&term);
    return found;
}

QString HerbQuery::reading() const
{
    QStringList clauses;
    if (!unread.isEmpty()) {
        QString listed = unread.mid(0, UnreadListed).join(u'、');
        if (unread.size() > UnreadListed)
            listed += u"等"_s;
        clauses.append(u"只查前%1味，其余%2味未查：%3"_s.arg(MaxQueryTerms).arg(unread.size()).arg(listed));
    }
    for (const QueryTerm &term : terms)
        clauses.append(term.reading);
    return clauses.join(u"；"_s);
}

HerbQuery parseHerbQuery(const QString &text, const HerbMatcher &matcher)
{
    // Full-width letters, digits and signs as their ASCII forms.
    const QString normalised = visibleText(text).normalized(QString::NormalizationForm_KC);
    HerbQuery query;
    bool minusPending = false;
    bool awaitingDose = false; // the word before was a name without a dose
    for (const QStringView typed : wordsOf(normalised)) {
        QString word = typed.toString();
        const bool dosePlace = std::exchange(awaitingDose, false) && !minusPending;
        // A dose standing alone belongs to the name before it: 细辛 6g, 细辛 一钱.
        if (dosePlace && matcher.match(word).by == HerbMatch::By::Nothing) {
            if (std::optional<DoseReading> dose = readDose(word)) {
                query.terms.back().dose = std::move(dose);
                continue;
            }
        }
        if (int(query.terms.size()) == MaxQueryTerms) {
            query.unread.append(word);
            continue;
        }
        bool excluded = std::exchange(minusPending, false);
        while (word.startsWith(u'-') || word.startsWith(u'\u2212')) {
            excluded = true;
            word.remove(0, 1);
        }
        if (word.isEmpty()) {
            minusPending = excluded; // "- 草果"
            continue;
        }
        QueryTerm term;
        term.excluded = excluded;
        term.text = word;
        term.match = matcher.match(word);
        if (term.match.by == HerbMatch::By::Nothing && !readDoseOnName(term, matcher))
            query.unmatched.append(term.text);
        awaitingDose = !term.dose;
        query.terms.push_back(std::move(term));
    }
    for (QueryTerm &term : query.terms)
        term.reading = readingOf(term, matcher.table());
    return query;
}
