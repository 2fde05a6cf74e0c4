// SPDX-License-Identifier: MIT
// Writes the pinyin table that herb and formula names are matched by: for
// every Han character of the CJK Unified Ideographs block and its Extension A
// the syllable that ICU's Han-Latin transliteration gives it (tone marks
// dropped, ü written v), corrected by the reviewed readings of polyphonic
// characters (data/pinyin/readings.txt), whose word readings are written out
// as they are. Run at build time; the output is a C++ fragment of macro
// calls, in this order:
//   PINYIN_SYLLABLE("zhi")           every syllable, numbered from 1
//   PINYIN_CHAR(0x679D, 412)         a character and its syllable's number
//   PINYIN_WORD(u"黄柏", "huang bo")  a reviewed reading, in the file's order
// A malformed readings file fails with its file name and line.
//   bencao-make-pinyin READINGS OUTPUT
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Block
{
    UChar32 first, last;
};
// CJK Unified Ideographs Extension A, and the basic block.
constexpr Block Blocks[] = {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}};

bool isHan(UChar32 c)
{
    for (const Block &block : Blocks)
        if (c >= block.first && c <= block.last)
            return true;
    return false;
}

// The toneless syllable of a transliteration, or "" when it is not one
// syllable of lower-case letters.
std::string toneless(const icu::UnicodeString &latin, const icu::Normalizer2 &nfd)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = nfd.normalize(latin, status);
    if (U_FAILURE(status))
        return {};
    std::string syllable;
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        const char16_t c = decomposed.charAt(i);
        if (c == 0x0308 && !syllable.empty() && syllable.back() == 'u')
            syllable.back() = 'v'; // ü
        else if (c >= 0x0300 && c <= 0x036F)
            continue; // a tone mark
        else if (c >= 'A' && c <= 'Z')
            syllable.push_back(char(c - 'A' + 'a'));
        else if (c >= 'a' && c <= 'z')
            syllable.push_back(char(c));
        else
            return {};
    }
    return syllable.size() <= 6 ? syllable : std::string();
}

bool isSyllable(const std::string &text)
{
    if (text.empty() || text.size() > 6)
        return false;
    for (const char c : text)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

struct Reading
{
    std::u32string word;
    std::vector<std::string> syllables;
    int line;
};

[[noreturn]] void fail(const char *file, int line, const std::string &message)
{
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
    std::exit(1);
}

std::vector<Reading> readReadings(const char *fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        std::perror(fileName);
        std::exit(1);
    }
    std::vector<Reading> readings;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (const auto comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word))
            continue;
        Reading reading;
        reading.line = number;
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            const UChar32 c = text.char32At(i);
            if (!isHan(c))
                fail(fileName, number, "\"" + word + "\" is not a word of Han characters");
            reading.word.push_back(char32_t(c));
        }
        std::string syllable;
        while (fields >> syllable) {
            if (!isSyllable(syllable))
                fail(fileName, number, "\"" + syllable + "\" is not a toneless syllable in lower case");
            reading.syllables.push_back(syllable);
        }
        if (reading.syllables.size() != reading.word.size())
            fail(fileName, number, "\"" + word + "\" needs one syllable for each character");
        readings.push_back(std::move(reading));
    }
    if (readings.empty())
        fail(fileName, number, "no readings");
    return readings;
}

std::string utf8(const std::u32string &word)
{
    std::string text;
    for (const char32_t c : word)
        icu::UnicodeString(UChar32(c)).toUTF8String(text);
    return text;
}

// Every character's syllable as ICU gives it, the reviewed readings of single
// characters replacing ICU's (a character's first line counts; the others
// are alternatives kept as words).
std::map<UChar32, std::string> syllablesOfCharacters(const icu::Transliterator &toLatin, const icu::Normalizer2 &nfd,
                                                     const std::vector<Reading> &readings)
{
    std::map<UChar32, std::string> syllableOf;
    for (const Block &block : Blocks) {
        for (UChar32 c = block.first; c <= block.last; ++c) {
            icu::UnicodeString text(c);
            toLatin.transliterate(text);
            if (std::string syllable = toneless(text, nfd); !syllable.empty())
                syllableOf.emplace(c, std::move(syllable));
        }
    }
    std::map<char32_t, bool> corrected;
    for (const Reading &reading : readings) {
        if (reading.word.size() == 1 && !corrected[reading.word[0]]) {
            syllableOf[UChar32(reading.word[0])] = reading.syllables[0];
            corrected[reading.word[0]] = true;
        }
    }
    return syllableOf;
}

bool writeTable(const char *fileName, const std::map<UChar32, std::string> &syllableOf,
                const std::vector<Reading> &readings)
{
    std::map<std::string, int> syllableNumber;
    for (const auto &[c, syllable] : syllableOf)
        syllableNumber.emplace(syllable, 0);
    for (const Reading &reading : readings)
        for (const std::string &syllable : reading.syllables)
            syllableNumber.emplace(syllable, 0);
    int next = 0;
    for (auto &[syllable, number] : syllableNumber)
        number = ++next;

    std::FILE *out = std::fopen(fileName, "w");
    if (!out) {
        std::perror(fileName);
        return false;
    }
    std::fprintf(out,
                 "// Generated at build time from the Han-Latin transliteration of ICU %s\n"
                 "// and the reviewed readings of data/pinyin/readings.txt.\n",
                 U_ICU_VERSION);
    for (const auto &[syllable, number] : syllableNumber)
        std::fprintf(out, "PINYIN_SYLLABLE(\"%s\")\n", syllable.c_str());
    for (const auto &[c, syllable] : syllableOf)
        std::fprintf(out, "PINYIN_CHAR(0x%04X, %d)\n", unsigned(c), syllableNumber[syllable]);
    for (const Reading &reading : readings) {
        std::string syllables;
        for (const std::string &syllable : reading.syllables)
            syllables += (syllables.empty() ? "" : " ") + syllable;
        std::fprintf(out, "PINYIN_WORD(u\"%s\", \"%s\")\n", utf8(reading.word).c_str(), syllables.c_str());
    }
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s READINGS OUTPUT\n", argv[0]);
        return 2;
    }
    const std::vector<Reading> readings = readReadings(argv[1]);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> toLatin(
        icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || !toLatin || !nfd) {
        std::fprintf(stderr, "%s: no Han-Latin transliteration: %s\n", argv[0], u_errorName(status));
        return 1;
    }
    const std::map<UChar32, std::string> syllableOf = syllablesOfCharacters(*toLatin, *nfd, readings);
    return writeTable(argv[2], syllableOf, readings) && !syllableOf.empty() ? 0 : 1;
}
