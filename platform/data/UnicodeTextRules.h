// SPDX-License-Identifier: MIT
// Text rules of the catalogue's dialect that SQLite lacks: LIKE and text
// comparison that ignore letter case for every letter, not only ASCII. LIKE
// also treats the traditional and simplified forms of a Han character as
// equal (麻黃 matches 麻黄), as ICU's Traditional-Simplified transliteration
// maps them one character to one character.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Name of the collation that the catalogue's text columns declare.
inline constexpr char UnicodeNoCaseCollation[] = "UNICODE_NOCASE";

// The matcher behind LIKE, on UTF-16 text: "%" matches any run of
// characters, "_" exactly one character (a code point), case and Han
// variants folded.
bool unicodeLike(std::u16string_view pattern, std::u16string_view text, char32_t escape = 0);

// A pattern compiled once and matched against many texts.
class UnicodeLikePattern
{
public:
    explicit UnicodeLikePattern(std::u16string_view pattern, char32_t escape = 0);
    ~UnicodeLikePattern();
    UnicodeLikePattern(const UnicodeLikePattern &) = delete;
    UnicodeLikePattern &operator=(const UnicodeLikePattern &) = delete;
    bool matches(std::u16string_view text) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> m_compiled;
};

// The order of the collation: texts compared by case-folded code points;
// negative, zero or positive.
int unicodeCompareNoCase(std::u16string_view a, std::u16string_view b);

// Text folded as LIKE folds it: letter case folded, and each traditional Han
// character replaced by its simplified form (麥門冬 → 麦门冬). Two texts that
// fold to the same text are equal to LIKE without wildcards.
std::u16string searchFolded(std::u16string_view text);
// The same fold for Qt's text: the one adapter between QString and the fold
// above (folding keeps blanks; trim before or after as the caller needs).
QString searchFoldedText(QStringView text);

// Whether this build folds Han variants (false when built without ICU), and
// the range of code points that the variant table covers.
bool foldsHanVariants();
std::pair<char32_t, char32_t> hanVariantRange();
