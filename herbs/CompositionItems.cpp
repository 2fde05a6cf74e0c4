// SPDX-License-Identifier: MIT
// The herb index reads every composition on a thread of its own: nothing here
// may use QRegularExpression. Qt keeps a matching stack for each thread that
// matches one, in a thread_local object; with the mingw-w64 runtime its
// clean-up at the end of a second thread leaves the Windows program hanging
// at exit. The few patterns are therefore read by hand.
#include "herbs/CompositionItems.h"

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

// The value of a Chinese digit 一 to 九, or 0.
int digitValue(QChar c)
{
    switch (c.unicode()) {
    case u'一': return 1;
    case u'二': return 2;
    case u'三': return 3;
    case u'四': return 4;
    case u'五': return 5;
    case u'六': return 6;
    case u'七': return 7;
    case u'八': return 8;
    case u'九': return 9;
    default: return 0;
    }
}

bool isDigit(QChar c)
{
    return digitValue(c) > 0;
}

bool isNumeralChar(QChar c)
{
    switch (c.unicode()) {
    case u'十':
    case u'百':
    case u'千':
    case u'零':
    case u'〇':
    case u'廿':
    case u'半': return true;
    default: return isDigit(c);
    }
}

// Whitespace as QChar::isSpace has it, without its table for the Han
// characters that make up most of the text.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0xA0)
        return u == u' ' || (u >= u'\t' && u <= u'\r') || u == 0x85 || u == 0xA0;
    return u >= 0x1680 && u <= 0x3000 && c.isSpace();
}

QStringView trimmedEnds(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Asked of every name and every part of a bracket, which are seldom padded.
inline QStringView trimmed(QStringView text)
{
    if (text.isEmpty() || (!isSpace(text.front()) && !isSpace(text.back())))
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

// The length of the measure of a classical dose at the start of the text,
// or 0: 方寸匕, 钱匕, 两, 钱, 分 …
qsizetype unitAt(QStringView text)
{
    if (text.isEmpty())
        return 0;
    switch (text[0].unicode()) {
    case u'方': return holdsAt(text, 0, u"方寸匕"sv) ? 3 : 0;
    case u'钱': return holdsAt(text, 0, u"钱匕"sv) ? 2 : 1;
    case u'两':
    case u'分':
    case u'厘':
    case u'铢':
    case u'斤':
    case u'升':
    case u'合':
    case u'斗':
    case u'枚':
    case u'个':
    case u'片':
    case u'粒':
    case u'把':
    case u'撮':
    case u'尺':
    case u'寸':
    case u'茎':
    case u'根':
    case u'条':
    case u'只':
    case u'具':
    case u'握':
    case u'丸':
    case u'g':
    case u'克': return 1;
    default: return 0;
    }
}

// Doses written without a number.
constexpr std::array<std::u16string_view, 6> WordDoses = {u"适量", u"少许", u"等分", u"等份", u"若干", u"酌量"};

bool isWordDose(QStringView text)
{
    return std::any_of(WordDoses.begin(), WordDoses.end(),
                       [text](std::u16string_view word) { return sameText(text, word); });
}

// A Chinese number as doses write it: 三, 十二, 二十一, 三百, 一千二百, 半;
// also two digits in rising order for "three or five" (三五钱). The run holds
// numeral characters only. The form is [D]千 [D]百 零 [D|廿]十 D, each part
// optional: each mark occurs in one part only, so a digit belongs to the
// part whose mark follows it, or ends the number.
bool isNumber(QStringView run)
{
    if (sameText(run, u"半"sv))
        return true;
    if (run.isEmpty())
        return false;
    const qsizetype n = run.size();
    qsizetype i = 0;
    const auto part = [&](char16_t mark, bool twenty) {
        if (i < n && run[i] == mark)
            ++i;
        else if (i + 1 < n && (isDigit(run[i]) || (twenty && run[i] == u'廿')) && run[i + 1] == mark)
            i += 2;
    };
    part(u'千', false);
    part(u'百', false);
    if (i < n && run[i] == u'零')
        ++i;
    part(u'十', true);
    if (i < n && isDigit(run[i]))
        ++i;
    if (i == n)
        return true;
    return run.size() == 2 && isDigit(run[0]) && digitValue(run[0]) < digitValue(run[1]);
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
        while (end < text.size() && isNumeralChar(text[end]))
            ++end;
        if (end == i)
            return false; // a measure, or anything else, where a number belongs
        if (!isNumber(text.mid(i, end - i)))
            return false;
        i = end;
        if (i < text.size() && text[i] == u'余')
            ++i;
        if (const qsizetype unit = unitAt(text.mid(i))) {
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

// The compatibility form (NFKC) of a character whose form is known here:
// ASCII and the common Han characters stay as they are, full-width forms and
// the ideographic space become ASCII. -1 for any other character.
int simpleForm(char16_t u)
{
    if (u < 0x80 || (u >= 0x4E00 && u <= 0x9FFF))
        return u;
    if (u >= 0xFF01 && u <= 0xFF5E)
        return u - 0xFEE0;
    if (u == 0x3000)
        return u' ';
    return -1;
}

// A text all of whose characters have a simple form, held in that form (a
// few characters: a part of a bracket). Other text is normalized in full.
class SimpleText
{
public:
    // False when some character has no simple form.
    bool read(QStringView text)
    {
        m_units.clear();
        for (const QChar c : text) {
            const int form = simpleForm(c.unicode());
            if (form < 0)
                return false;
            m_units.append(char16_t(form));
        }
        return true;
    }
    qsizetype size() const { return m_units.size(); }
    char16_t operator[](qsizetype i) const { return m_units[i]; }

private:
    QVarLengthArray<char16_t, 24> m_units;
};

// The blanks a regular expression's \s matches without Unicode properties.
bool isAsciiBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Where a regular expression's $ matches: at the end or before a final line feed.
bool atEnd(const SimpleText &text, qsizetype at)
{
    return at == text.size() || (at + 1 == text.size() && text[at] == u'\n');
}

// Reads \d+(?:\.\d+)? at `at`; returns its end, or -1.
qsizetype readFigure(const SimpleText &text, qsizetype at)
{
    qsizetype i = at;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    if (i == at)
        return -1;
    if (i + 1 < text.size() && text[i] == u'.' && isAsciiDigit(text[i + 1])) {
        i += 2;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
    }
    return i;
}

// The value of a figure read by readFigure, rounded as QString::toDouble
// rounds it: a figure of at most 15 digits is an exact whole number divided
// by an exact power of ten, which one division rounds correctly; longer
// figures are converted by Qt.
double figureValue(const SimpleText &text, qsizetype begin, qsizetype end)
{
    static constexpr std::array<double, 16> PowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before it
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i];
        if (c == u'.') {
            decimals = 0;
            continue;
        }
        whole = whole * 10 + std::uint64_t(c - u'0');
        ++digits;
        if (decimals >= 0)
            ++decimals;
    }
    if (digits <= 15)
        return double(whole) / PowersOfTen[std::size_t(std::max(decimals, 0))];
    QString figure;
    for (qsizetype i = begin; i < end; ++i)
        figure.append(QChar(text[i]));
    return figure.toDouble();
}

qsizetype skipBlanks(const SimpleText &text, qsizetype at)
{
    while (at < text.size() && isAsciiBlank(text[at]))
        ++at;
    return at;
}

// The gram figure of a text in its simple compatibility form, as the pattern
//   ^(?:各|约)?\s*(\d+(?:\.\d+)?)\s*(?:[～~\-－—至]\s*(\d+(?:\.\d+)?))?\s*(g|克|kg|千克|mg|毫克)$
// (any case) reads it.
bool readSimpleGrams(const SimpleText &text, double &low, double &high)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'各' || text[i] == u'约'))
        ++i;
    i = skipBlanks(text, i);
    const qsizetype lowStart = i;
    i = readFigure(text, i);
    if (i < 0)
        return false;
    const qsizetype lowEnd = i;
    qsizetype highStart = -1, highEnd = -1;
    i = skipBlanks(text, i);
    if (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'～' || c == u'~' || c == u'-' || c == u'－' || c == u'—' || c == u'至') {
            highStart = skipBlanks(text, i + 1);
            highEnd = readFigure(text, highStart);
            if (highEnd < 0)
                return false; // what follows a range mark must be a figure
            i = skipBlanks(text, highEnd);
        }
    }
    double scale = 1.0;
    if (i >= text.size())
        return false;
    const char16_t c = asciiLower(text[i]);
    if (c == u'g' || c == u'克') {
        i += 1;
    } else if ((c == u'k' || c == u'm') && i + 1 < text.size() && asciiLower(text[i + 1]) == u'g') {
        scale = c == u'k' ? 1000.0 : 0.001;
        i += 2;
    } else if ((c == u'千' || c == u'毫') && i + 1 < text.size() && text[i + 1] == u'克') {
        scale = c == u'千' ? 1000.0 : 0.001;
        i += 2;
    } else {
        return false;
    }
    if (!atEnd(text, i))
        return false;
    low = figureValue(text, lowStart, lowEnd) * scale;
    high = highEnd < 0 ? low : figureValue(text, highStart, highEnd) * scale;
    return true;
}

// Decimal digits of any script, then optionally a point and more digits;
// `at` moves past them. Empty when there are none.
QStringView figureIn(QStringView text, qsizetype &at)
{
    const qsizetype start = at;
    qsizetype i = at;
    while (i < text.size() && text[i].isDigit())
        ++i;
    if (i == start)
        return {};
    if (i + 1 < text.size() && text[i] == u'.' && text[i + 1].isDigit()) {
        i += 2;
        while (i < text.size() && text[i].isDigit())
            ++i;
    }
    at = i;
    return text.mid(start, i - start);
}

void skipSpacesIn(QStringView text, qsizetype &at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
}

// Grams in any other form, read from its compatibility normal form (NFKC):
// 各 or 约, a figure, a second after a dash or 至, then g, 克, kg, 千克, mg
// or 毫克 in any case, blanks between.
bool readNormalGrams(const QString &normal, double &low, double &high)
{
    const QStringView view(normal);
    qsizetype at = 0;
    if (view.startsWith(u'各') || view.startsWith(u'约'))
        ++at;
    skipSpacesIn(view, at);
    const QStringView first = figureIn(view, at);
    if (first.isEmpty())
        return false;
    skipSpacesIn(view, at);
    QStringView second;
    if (at < view.size() && QStringView(u"～~-－—至").contains(view[at])) {
        qsizetype after = at + 1;
        skipSpacesIn(view, after);
        second = figureIn(view, after);
        if (second.isEmpty())
            return false;
        at = after;
        skipSpacesIn(view, at);
    }
    const QString unit = view.mid(at).toString().toLower();
    double scale = 0;
    if (unit == u"g" || unit == u"克")
        scale = 1.0;
    else if (unit == u"kg" || unit == u"千克")
        scale = 1000.0;
    else if (unit == u"mg" || unit == u"毫克")
        scale = 0.001;
    else
        return false;
    low = first.toDouble() * scale;
    high = second.isEmpty() ? low : second.toDouble() * scale;
    return true;
}

// A figure in grams as written in the brackets: 9g, 0.1g, 1.5kg, 约930g,
// 18～30g, 各9g. Returns false when the text is not one.
bool readGrams(QStringView text, double &low, double &high)
{
    // Most are a whole number of grams, 9g or 30g: read at once.
    if (text.size() >= 2 && text.size() <= 16 && text.back() == u'g') {
        std::uint64_t whole = 0;
        qsizetype i = 0;
        for (; i + 1 < text.size() && isAsciiDigit(text[i].unicode()); ++i)
            whole = whole * 10 + std::uint64_t(text[i].unicode() - u'0');
        if (i + 1 == text.size()) {
            low = high = double(whole);
            return true;
        }
    }
    if (SimpleText simple; simple.read(text))
        return readSimpleGrams(simple, low, high);
    return readNormalGrams(text.toString().normalized(QString::NormalizationForm_KC), low, high);
}

// A count in its simple compatibility form, ~ standing for ～, as the pattern
//   ^(?:各|约)?\d+(?:～\d+)?(?:枚|个|片|粒|只|条|茎|根|具)$
// reads it.
bool isSimpleCount(const SimpleText &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'各' || text[i] == u'约'))
        ++i;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < text.size() && (text[i] == u'～' || text[i] == u'~')) {
        ++i;
        if (!digits())
            return false;
    }
    if (i >= text.size() || !QStringView(u"枚个片粒只条茎根具").contains(QChar(text[i])))
        return false;
    return atEnd(text, i + 1);
}

// A modern dose that is not in grams: 3枚, 2个, 3片, 10枚, 适量.
bool isCountDose(QStringView text)
{
    if (isWordDose(text))
        return true;
    if (SimpleText simple; simple.read(text))
        return isSimpleCount(simple);
    // Any other form, read from its compatibility normal form.
    const QString normal = text.toString().normalized(QString::NormalizationForm_KC).replace(u'~', u'～');
    const QStringView view(normal);
    qsizetype at = 0;
    const auto digits = [&] {
        const qsizetype start = at;
        while (at < view.size() && view[at].isDigit())
            ++at;
        return at > start;
    };
    if (view.startsWith(u'各') || view.startsWith(u'约'))
        ++at;
    if (!digits())
        return false;
    if (at < view.size() && view[at] == u'～') {
        ++at;
        if (!digits())
            return false;
    }
    return at + 1 == view.size() && QStringView(u"枚个片粒只条茎根具").contains(view[at]);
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
    default: return isSpace(c) ? Blank : OtherChar;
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
        return isNumeralChar(c) || std::any_of(WordDoses.begin(), WordDoses.end(), [u](std::u16string_view word) {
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
void readItem(const ItemText &text, CompositionItemsDetail::Visit visit, void *visitor)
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
            double low = 0, high = 0;
            if (part.isEmpty())
                continue;
            const bool dose = mayStartDose(part[0]); // 去节, 炙, 擘: remarks
            if (dose && !item.grams && readGrams(part, low, high)) {
                item.grams = low;
                item.maxGrams = high;
                item.modernDose = part;
            } else if (dose && item.modernDose.isEmpty() && isCountDose(part)) {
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
        double low = 0, high = 0;
        if (isClassicalDose(tail) || isWordDose(tail)) {
            item.dose = tail;
        } else if (!item.grams && hasNumber(tail) && readGrams(tail, low, high)) {
            // A modern dose written without brackets: 细辛3g.
            item.grams = low;
            item.maxGrams = high;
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
            visit(visitor, one);
        } else {
            CompositionItemView bare;
            bare.herb = herb;
            visit(visitor, bare);
        }
    }
    if (count == 0 && !(item.dose.isEmpty() && item.modernDose.isEmpty() && item.remark.isEmpty())) {
        // Only a dose or brackets: keep them, with no herb name.
        visit(visitor, item);
    }
}

} // namespace

void CompositionItemsDetail::scan(QStringView plainText, Visit visit, void *visitor)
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
                readItem(item, visit, visitor);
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
        readItem(item, visit, visitor);
    }
}

std::vector<CompositionItem> parseComposition(const QString &plainText)
{
    std::vector<CompositionItem> items;
    forEachCompositionItem(QStringView(plainText), [&items](const CompositionItemView &item) {
        items.push_back(CompositionItem{item.herb.toString(), item.dose.toString(), item.grams, item.remark.toString(),
                                        item.modernDose.toString(), item.maxGrams});
    });
    return items;
}
