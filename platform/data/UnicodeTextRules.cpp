// SPDX-License-Identifier: MIT
#include "platform/data/UnicodeTextRules.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <vector>

namespace {

char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// The traditional form of a Han character and the simplified form it
// folds to, generated from ICU when the program is built.
struct HanVariant
{
    char16_t from, to;
};

constexpr HanVariant HanVariantList[] = {
    {0, 0}, // stands first so that the list is never empty
#include "HanVariants.inc"
};

// The variants as a table indexed by code point from the first traditional
// form to the last: one comparison and one load a character.
constexpr char16_t FirstHanVariant = std::size(HanVariantList) > 1
                                         ? std::min_element(std::begin(HanVariantList) + 1, std::end(HanVariantList),
                                                            [](HanVariant a, HanVariant b) { return a.from < b.from; })
                                               ->from
                                         : 1;
constexpr char16_t LastHanVariant = std::size(HanVariantList) > 1
                                        ? std::max_element(std::begin(HanVariantList) + 1, std::end(HanVariantList),
                                                           [](HanVariant a, HanVariant b) { return a.from < b.from; })
                                              ->from
                                        : 0;

constexpr auto HanVariantTable = [] {
    std::array<char16_t, std::size_t(LastHanVariant - FirstHanVariant + 1)> table{};
    for (std::size_t i = 1; i < std::size(HanVariantList); ++i)
        table[HanVariantList[i].from - FirstHanVariant] = HanVariantList[i].to;
    return table;
}();

// Search folds case and Han variants; the collation folds case only. No
// character from the first variant to the last has another case (CJK
// punctuation and ideographs), so one lookup does for them.
char32_t foldForSearch(char32_t c)
{
    if (c - FirstHanVariant < HanVariantTable.size()) {
        const char16_t simplified = HanVariantTable[c - FirstHanVariant];
        return simplified ? simplified : c;
    }
    return foldCase(c);
}

// Appends the folded code points of UTF-16 text; an unpaired surrogate
// stands for itself.
template<char32_t (*fold)(char32_t)>
void decodeFolded(std::u16string_view text, std::u32string &out)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), text[++i]);
        out.push_back(fold(c));
    }
}

// A compiled pattern: literal code points (folded) and the two wildcards.
struct Pattern
{
    enum Kind : unsigned char { Literal, AnyOne, AnyRun };
    std::vector<Kind> kinds;
    std::u32string chars;
};

Pattern compile(std::u16string_view pattern, char32_t escape)
{
    std::u32string folded;
    decodeFolded<foldForSearch>(pattern, folded);
    const char32_t foldedEscape = escape ? foldForSearch(escape) : 0;
    Pattern compiled;
    compiled.kinds.reserve(folded.size());
    compiled.chars.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char32_t c = folded[i];
        if (foldedEscape && c == foldedEscape && i + 1 < folded.size()) {
            compiled.kinds.push_back(Pattern::Literal);
            compiled.chars.push_back(folded[++i]);
        } else if (c == U'%') {
            // Consecutive runs are one run.
            if (compiled.kinds.empty() || compiled.kinds.back() != Pattern::AnyRun) {
                compiled.kinds.push_back(Pattern::AnyRun);
                compiled.chars.push_back(0);
            }
        } else {
            compiled.kinds.push_back(c == U'_' ? Pattern::AnyOne : Pattern::Literal);
            compiled.chars.push_back(c);
        }
    }
    return compiled;
}

// Greedy matching with one back-up point per run: linear for the usual
// "%keyword%" and never worse than pattern length × text length.
bool matches(const Pattern &pattern, const std::u32string &text)
{
    const std::size_t m = pattern.kinds.size();
    std::size_t p = 0, t = 0;
    std::size_t runP = std::u32string::npos, runT = 0;
    while (t < text.size()) {
        if (p < m && pattern.kinds[p] == Pattern::AnyRun) {
            runP = p++;
            runT = t;
        } else if (p < m && (pattern.kinds[p] == Pattern::AnyOne || pattern.chars[p] == text[t])) {
            ++p;
            ++t;
        } else if (runP != std::u32string::npos) {
            p = runP + 1;
            t = ++runT;
        } else {
            return false;
        }
    }
    while (p < m && pattern.kinds[p] == Pattern::AnyRun)
        ++p;
    return p == m;
}

} // namespace

bool unicodeLike(std::u16string_view pattern, std::u16string_view text, char32_t escape)
{
    std::u32string folded;
    decodeFolded<foldForSearch>(text, folded);
    return matches(compile(pattern, escape), folded);
}

struct UnicodeLikePattern::Compiled
{
    Pattern pattern;
};

UnicodeLikePattern::UnicodeLikePattern(std::u16string_view pattern, char32_t escape)
    : m_compiled(std::make_unique<Compiled>(Compiled{compile(pattern, escape)}))
{
}

UnicodeLikePattern::~UnicodeLikePattern() = default;

bool UnicodeLikePattern::matches(std::u16string_view text) const
{
    thread_local std::u32string folded;
    decodeFolded<foldForSearch>(text, folded);
    return ::matches(m_compiled->pattern, folded);
}

int unicodeCompareNoCase(std::u16string_view a, std::u16string_view b)
{
    thread_local std::u32string foldedA, foldedB;
    decodeFolded<foldCase>(a, foldedA);
    decodeFolded<foldCase>(b, foldedB);
    const int order = foldedA.compare(foldedB);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::u16string searchFolded(std::u16string_view text)
{
    std::u32string folded;
    decodeFolded<foldForSearch>(text, folded);
    std::u16string out;
    out.reserve(folded.size());
    for (const char32_t c : folded) {
        if (QChar::requiresSurrogates(c)) {
            out.push_back(QChar::highSurrogate(c));
            out.push_back(QChar::lowSurrogate(c));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

bool foldsHanVariants()
{
    return std::size(HanVariantList) > 1;
}

std::pair<char32_t, char32_t> hanVariantRange()
{
    return {FirstHanVariant, LastHanVariant};
}

QString searchFoldedText(QStringView text)
{
    return QString::fromStdU16String(searchFolded(std::u16string_view(text.utf16(), std::size_t(text.size()))));
}
