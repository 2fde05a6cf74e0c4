// SPDX-License-Identifier: MIT
// Writes the table of Han variants that the search folds: every character
// that ICU's Traditional-Simplified transliteration turns into exactly one
// other character, with that character. Run at build time; the output is a
// C++ fragment of {from, to} pairs in code point order.
//   bencao-make-han-variants OUTPUT
#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <map>
#include <memory>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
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
    std::map<UChar32, UChar32> variants;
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
    std::fprintf(out, "// Generated at build time from the Traditional-Simplified transliteration of ICU %s.\n",
                 U_ICU_VERSION);
    for (const auto &[from, to] : variants)
        if (from != to)
            std::fprintf(out, "{0x%04X, 0x%04X},\n", unsigned(from), unsigned(to));
    return std::fclose(out) == 0 && !variants.empty() ? 0 : 1;
}
