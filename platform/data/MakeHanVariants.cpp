// SPDX-License-Identifier: MIT
// Writes the table of Han variants that the search folds: every character
// that OpenCC's table of traditional characters (TSCharacters, as text)
// turns into one simplified character, its first and usual one, and every
// other character that ICU's Traditional-Simplified transliteration turns
// into exactly one other character. OpenCC's table is the fuller (ICU leaves
// 朮, 殭 and 蒼 as they are), so it comes first. Run at build time; the
// output is a C++ fragment of {from, to} pairs in code point order.
//   bencao-make-han-variants OUTPUT [TSCHARACTERS.txt]
#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// One Han character of the Basic Multilingual Plane, as UTF-8, or -1 (the
// table also turns corner brackets into quotation marks: not a variant).
UChar32 onlyHanCharacter(const std::string &utf8)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (text.countChar32() != 1 || text.char32At(0) > 0xFFFF)
        return -1;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(text.char32At(0), &status) == USCRIPT_HAN && U_SUCCESS(status) ? text.char32At(0) : -1;
}

// OpenCC's dictionary as text: a line is the traditional character, a tab,
// then its simplified forms separated by blanks, the usual one first.
bool readOpenccTable(const char *fileName, std::map<UChar32, UChar32> &variants)
{
    std::ifstream in(fileName);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string targets = line.substr(tab + 1);
        const UChar32 from = onlyHanCharacter(line.substr(0, tab));
        const UChar32 to = onlyHanCharacter(targets.substr(0, targets.find(' ')));
        if (from >= 0 && to >= 0 && from != to)
            variants.emplace(from, to);
    }
    return in.eof() && !variants.empty();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT [TSCHARACTERS.txt]\n", argv[0]);
        return 2;
    }
    std::map<UChar32, UChar32> variants;
    if (argc == 3 && !readOpenccTable(argv[2], variants)) {
        std::fprintf(stderr, "%s: %s: no OpenCC table read\n", argv[0], argv[2]);
        return 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> toSimplified(
        icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !toSimplified) {
        std::fprintf(stderr, "%s: no Traditional-Simplified transliteration: %s\n", argv[0], u_errorName(status));
        return 1;
    }
    icu::UnicodeSet source;
    toSimplified->getSourceSet(source);
    for (int32_t range = 0; range < source.getRangeCount(); ++range) {
        for (UChar32 c = source.getRangeStart(range); c <= source.getRangeEnd(range); ++c) {
            icu::UnicodeString text(c);
            toSimplified->transliterate(text);
            // A character that becomes several, or none, is left as it is:
            // the search compares character by character. So is one outside
            // the Basic Multilingual Plane (ICU maps none there).
            if (text.countChar32() == 1 && text.char32At(0) != c && c <= 0xFFFF && text.char32At(0) <= 0xFFFF)
                variants.emplace(c, text.char32At(0));
        }
    }
    // Folding twice must give what folding once gives: follow chains to
    // their end (a chain that comes back to its start is dropped).
    for (auto &[from, to] : variants) {
        for (std::size_t steps = 0; steps < variants.size(); ++steps) {
            const auto next = variants.find(to);
            if (next == variants.end())
                break;
            to = next->second;
        }
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated at build time from %sthe Traditional-Simplified transliteration of ICU %s.\n",
                 argc == 3 ? "OpenCC's TSCharacters and " : "", U_ICU_VERSION);
    for (const auto &[from, to] : variants)
        if (from != to)
            std::fprintf(out, "{0x%04X, 0x%04X},\n", unsigned(from), unsigned(to));
    return std::fclose(out) == 0 && !variants.empty() ? 0 : 1;
}
