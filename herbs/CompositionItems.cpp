// SPDX-License-Identifier: MIT
// The herb index reads every composition on a thread of its own: nothing here
// may use QRegularExpression. Qt keeps a matching stack for each thread that
// matches one, in a thread_local object; with the mingw-w64 runtime its
// clean-up at the end of a second thread leaves the Windows program hanging
// at exit. The few patterns are therefore read by hand.
#include "herbs/CompositionItems.h"

#include "herbs/DoseReading.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

using namespace std::string_view_literals;

// The reader walks the text once, seeing every part of it in place: a
// catalogue of 100,000 rows is read on each start, so nothing is copied
// unless it has to be (the words outside brackets when a bracket sits among
// them, the remarks joined).

namespace {

// A small buffer of text on the stack, grown on the heap only when long.
using TextBuffer = QVarLengthArray<char16_t, 64>;

QStringView viewOf(const TextBuffer &buffer)
{
    return QStringView(buffer.constData(), buffer.size());
}

QStringView trimmedEnds(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Asked of every name and every part of a bracket, which are seldom padded.
inline QStringView trimmed(QStringView text)
{
    if (text.isEmpty() || (!isBlank(text.front()) && !isBlank(text.back())))
        return text;
    return trimmedEnds(text);
}

// Whether the text holds these characters at `at` (inline: the reader asks
// this of every tail of every name).
bool holdsAt(QStringView text, qsizetype at, std::u16string_view characters)
{
    if (at < 0 || text.size() - at < qsizetype(characters.size()))
        return false;
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (text[at + qsizetype(i)].unicode() != characters[i])
            return false;
    return true;
}

bool sameText(QStringView text, std::u16string_view other)
{
    return text.size() == qsizetype(other.size()) && holdsAt(text, 0, other);
}

// Doses written without a number.
constexpr std::array<std::u16string_view, 6> WordDoses = {u"适量", u"少许", u"等分", u"等份", u"若干", u"酌量"};

bool isWordDose(QStringView text)
{
    return std::any_of(WordDoses.begin(), WordDoses.end(),
                       [text](std::u16string_view word) { return sameText(text, word); });
}

// A Chinese number as doses write it (三, 十二, 半: DoseReading.h), or two
// digits in rising order for "three or five" (三五钱). The run holds numeral
// characters only.
bool isNumber(QStringView run)
{
    if (chineseNumber(run))
        return true;
    return run.size() == 2 && chineseDigit(run[0]) > 0 && chineseDigit(run[0]) < chineseDigit(run[1]);
}

// Whether the whole text is a classical dose: one or more amounts joined by
// 至 or 或, an amount being numbers each with its measure (一两五钱, 七钱半,
// 百余粒), 钱半, or a bare number before 至 or 或 (二至三钱).
bool isClassicalDose(QStringView text)
{
    qsizetype i = 0;
    if (holdsAt(text, 0, u"大者"sv) || holdsAt(text, 0, u"小者"sv))
        i = 2;
    bool amount = false; // an amount has been read since the last 至/或
    bool measured = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'至' || c == u'或' || c == u'～' || c == u'~') {
            if (!amount)
                return false;
            amount = false;
            ++i;
            continue;
        }
        if (!amount && (holdsAt(text, i, u"钱半"sv) || holdsAt(text, i, u"两半"sv))) {
            i += 2;
            amount = measured = true;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isChineseNumeral(text[end]))
            ++end;
        if (end == i)
            return false; // a measure, or anything else, where a number belongs
        if (!isNumber(text.mid(i, end - i)))
            return false;
        i = end;
        if (i < text.size() && text[i] == u'余')
            ++i;
        if (const qsizetype unit = measureLengthAt(text.mid(i))) {
            i += unit;
            measured = true;
            if (i < text.size() && text[i] == u'半') // 七钱半, 一两半
                ++i;
        } else if (i < text.size() && text[i] != u'至' && text[i] != u'或') {
            return false;
        }
        amount = true;
    }
    return amount && measured;
}

// The modern dose of a composition, after 各 or 约 if written: 各9g, 约930g.
QStringView withoutEachOrAbout(QStringView text)
{
    return text.startsWith(u'各') || text.startsWith(u'约') ? text.mid(1) : text;
}

// A modern dose in grams: 9g, 0.1g, 1.5kg, 约930g, 18～30g, 各9g.
std::optional<GramRange> readGrams(QStringView text)
{
    return readGramRange(withoutEachOrAbout(text));
}

// A modern dose that is not in grams: 3枚, 2个, 约3片, 3~5茎, 适量.
bool isModernCount(QStringView text)
{
    return isWordDose(text) || isCountDose(withoutEachOrAbout(text));
}

// What a character is to the reader. The common Han characters, most of
// the text, are told apart from the rest by one comparison.
enum CharKind : std::uint8_t {
    OtherChar = 0,
    Opening = 1,         // （ (
    Closing = 2,         // ） )
    RemarkSeparator = 4, // ，, ；;
    Blank = 8,
};

std::uint8_t kindOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x4E00 && u <= 0x9FFF)
        return OtherChar;
    switch (u) {
    case u'（':
    case u'(': return Opening;
    case u'）':
    case u')': return Closing;
    case u'，':
    case u',':
    case u'；':
    case u';': return RemarkSeparator;
    default: return isBlank(c) ? Blank : OtherChar;
    }
}

// Whether a dose may start with this character. Every dose read here starts
// with a numeral, 大者/小者, 钱半/两半, a word dose, 各 or 约, a blank or a
// figure; and a common Han character other than those is its own
// compatibility form, so no reading of grams starts with it either. Asked
// before the readers, which would each turn such a tail down.
bool mayStartDose(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x4E00 || u > 0x9FFF)
        return true;
    switch (u) {
    case u'各':
    case u'约':
    case u'大':
    case u'小':
    case u'钱':
    case u'两': return true;
    default:
        return isChineseNumeral(c) || std::any_of(WordDoses.begin(), WordDoses.end(), [u](std::u16string_view word) {
                   return word.front() == u;
               });
    }
}

bool hasNumber(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isNumber(); });
}

// One item (the text between blanks or commas outside brackets) as the walk
// over the composition found it: the runs of words outside brackets (mostly
// one, before the first bracket) and what each outermost bracket holds.
struct ItemText
{
    QVarLengthArray<QStringView, 4> outsideRuns;
    QVarLengthArray<QStringView, 4> inside;
};

// Reads one item: the words outside brackets give the names and the
// classical dose, those inside the modern dose and the remarks.
void readItem(const ItemText &text, const CompositionItemVisitor &visit)
{
    const auto &[outsideRuns, inside] = text;
    TextBuffer outsideText;
    QStringView outsideWords;
    if (outsideRuns.size() == 1) {
        outsideWords = outsideRuns.front();
    } else {
        for (const QStringView run : std::as_const(outsideRuns))
            outsideText.append(run.utf16(), run.size());
        outsideWords = viewOf(outsideText);
    }

    CompositionItemView item;
    QVarLengthArray<char16_t, 128> remark;
    for (const QStringView words : std::as_const(inside)) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= words.size(); ++i) {
            if (i < words.size() && kindOf(words[i]) != RemarkSeparator)
                continue;
            const QStringView part = trimmed(words.mid(start, i - start));
            start = i + 1;
            if (part.isEmpty())
                continue;
            const bool dose = mayStartDose(part[0]); // 去节, 炙, 擘: remarks
            std::optional<GramRange> grams;
            if (dose && !item.grams && (grams = readGrams(part))) {
                item.grams = grams->low;
                item.maxGrams = grams->high;
                item.modernDose = part;
            } else if (dose && item.modernDose.isEmpty() && isModernCount(part)) {
                item.modernDose = part;
            } else {
                if (!remark.isEmpty())
                    remark.append(u'，');
                remark.append(part.utf16(), part.size());
            }
        }
    }

    // The classical dose: the longest tail of the words outside that is one,
    // leaving a name in front of it.
    const QStringView outside = trimmed(outsideWords);
    QStringView names = outside;
    bool shared = false;
    for (qsizetype at = 1; at < outside.size(); ++at) {
        if (!mayStartDose(outside[at]))
            continue;
        QStringView tail = outside.mid(at);
        const bool each = tail.startsWith(u'各');
        if (each)
            tail = tail.mid(1);
        std::optional<GramRange> grams;
        if (isClassicalDose(tail) || isWordDose(tail)) {
            item.dose = tail;
        } else if (!item.grams && hasNumber(tail) && (grams = readGrams(tail))) {
            // A modern dose written without brackets: 细辛3g.
            item.grams = grams->low;
            item.maxGrams = grams->high;
            item.modernDose = tail;
        } else if (each && tail.isEmpty()) {
            // 各 alone at the end: the dose is in the brackets.
        } else {
            continue;
        }
        names = outside.left(at);
        shared = each || sameText(item.dose, u"等分"sv) || sameText(item.dose, u"等份"sv);
        break;
    }
    // "茯苓等": the herb and others like it; the herb is 茯苓.
    if (names.size() > 1 && names.endsWith(u'等')) {
        names.chop(1);
        if (!remark.isEmpty())
            remark.append(u'，');
        remark.append(u'等');
    }
    item.remark = QStringView(remark.constData(), remark.size());

    // 黄连、黄芩各三两: each name takes the dose; without 各 only the last.
    qsizetype count = 0; // the names between 、, empty ones left out
    qsizetype start = 0;
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (i < names.size() && names[i] != u'、')
            continue;
        count += i > start ? 1 : 0;
        start = i + 1;
    }
    qsizetype number = 0;
    start = 0;
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (i < names.size() && names[i] != u'、')
            continue;
        const QStringView name = names.mid(start, i - start);
        start = i + 1;
        if (name.isEmpty())
            continue;
        const bool last = ++number == count;
        const QStringView herb = trimmed(name);
        if (herb.isEmpty())
            continue;
        if (shared || last) {
            CompositionItemView one = item;
            one.herb = herb;
            visit(one);
        } else {
            CompositionItemView bare;
            bare.herb = herb;
            visit(bare);
        }
    }
    if (count == 0 && !(item.dose.isEmpty() && item.modernDose.isEmpty() && item.remark.isEmpty())) {
        // Only a dose or brackets: keep them, with no herb name.
        visit(item);
    }
}

} // namespace

void forEachCompositionItem(QStringView plainText, const CompositionItemVisitor &visit)
{
    // The composition cut into items at blanks and commas outside brackets,
    // each item's brackets noted on the way.
    ItemText item;
    int depth = 0;
    qsizetype start = 0;    // where the item began
    qsizetype runStart = 0; // where the words outside, or inside, a bracket began
    for (qsizetype i = 0; i < plainText.size(); ++i) {
        const std::uint8_t kind = kindOf(plainText[i]);
        if (kind == Opening) {
            if (depth++ == 0) {
                if (i > runStart)
                    item.outsideRuns.append(plainText.mid(runStart, i - runStart));
                runStart = i + 1;
            }
        } else if (kind == Closing && depth > 0) {
            if (--depth == 0) {
                item.inside.append(plainText.mid(runStart, i - runStart));
                runStart = i + 1;
            }
        } else if (depth == 0 && (kind & (RemarkSeparator | Blank))) {
            if (i > start) {
                if (i > runStart)
                    item.outsideRuns.append(plainText.mid(runStart, i - runStart));
                readItem(item, visit);
            }
            item.outsideRuns.clear();
            item.inside.clear();
            start = runStart = i + 1;
        }
    }
    if (plainText.size() > start) {
        if (depth > 0) // an unclosed bracket: what it holds is kept as a remark
            item.inside.append(plainText.mid(runStart));
        else if (plainText.size() > runStart)
            item.outsideRuns.append(plainText.mid(runStart));
        readItem(item, visit);
    }
}

std::vector<CompositionItem> parseComposition(const QString &plainText)
{
    std::vector<CompositionItem> items;
    forEachCompositionItem(plainText, [&items](const CompositionItemView &item) {
        items.push_back(CompositionItem{item.herb.toString(), item.dose.toString(), item.grams, item.remark.toString(),
                                        item.modernDose.toString(), item.maxGrams});
    });
    return items;
}
