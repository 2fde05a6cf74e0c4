// SPDX-License-Identifier: MIT
#include "herbs/Pinyin.h"

#include "platform/data/UnicodeTextRules.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// The generated table (bencao-make-pinyin); each list starts with an entry
// that stands for nothing, so that none is ever empty.
constexpr const char *SyllableList[] = {
    "",
#define PINYIN_SYLLABLE(syllable) syllable,
#define PINYIN_CHAR(c, syllable)
#define PINYIN_WORD(word, syllables)
#include "Pinyin.inc"
#undef PINYIN_SYLLABLE
#undef PINYIN_CHAR
#undef PINYIN_WORD
};

struct CharSyllable
{
    char16_t c;
    std::uint16_t syllable;
};

constexpr CharSyllable CharList[] = {
    {0, 0},
#define PINYIN_SYLLABLE(syllable)
#define PINYIN_CHAR(c, syllable) {c, syllable},
#define PINYIN_WORD(word, syllables)
#include "Pinyin.inc"
#undef PINYIN_SYLLABLE
#undef PINYIN_CHAR
#undef PINYIN_WORD
};

struct WordReading
{
    const char16_t *word;
    const char *syllables;
};

constexpr WordReading WordList[] = {
    {u"", ""},
#define PINYIN_SYLLABLE(syllable)
#define PINYIN_CHAR(c, syllable)
#define PINYIN_WORD(word, syllables) {word, syllables},
#include "Pinyin.inc"
#undef PINYIN_SYLLABLE
#undef PINYIN_CHAR
#undef PINYIN_WORD
};

// The characters are written in code point order: a table indexed by code
// point from the first to the last, one load a character.
constexpr char16_t FirstChar = std::size(CharList) > 1 ? CharList[1].c : 1;
constexpr char16_t LastChar = std::size(CharList) > 1 ? CharList[std::size(CharList) - 1].c : 0;

constexpr auto CharTable = [] {
    std::array<std::uint16_t, std::size_t(LastChar - FirstChar + 1)> table{};
    for (std::size_t i = 1; i < std::size(CharList); ++i)
        table[CharList[i].c - FirstChar] = CharList[i].syllable;
    return table;
}();

QString syllableOf(char16_t c)
{
    if (std::size_t(c - FirstChar) < CharTable.size())
        if (const std::uint16_t number = CharTable[c - FirstChar])
            return QString::fromLatin1(SyllableList[number]);
    return {};
}

// The reviewed readings by their first character, longest word first; each
// word's positions hold its readings, the principal one first.
struct Word
{
    QString text;
    std::vector<QStringList> positions;
};

const QHash<QChar, std::vector<Word>> &words()
{
    static const QHash<QChar, std::vector<Word>> table = [] {
        QHash<QChar, std::vector<Word>> byFirst;
        for (std::size_t i = 1; i < std::size(WordList); ++i) {
            const QString text = QString::fromUtf16(WordList[i].word);
            const QStringList syllables = QString::fromLatin1(WordList[i].syllables).split(u' ');
            std::vector<Word> &list = byFirst[text.at(0)];
            auto word = std::find_if(list.begin(), list.end(), [&](const Word &w) { return w.text == text; });
            if (word == list.end()) {
                list.push_back(Word{text, std::vector<QStringList>(std::size_t(syllables.size()))});
                word = list.end() - 1;
            }
            for (qsizetype p = 0; p < syllables.size(); ++p)
                if (!word->positions[std::size_t(p)].contains(syllables.at(p)))
                    word->positions[std::size_t(p)].append(syllables.at(p));
        }
        for (std::vector<Word> &list : byFirst)
            std::stable_sort(list.begin(), list.end(),
                             [](const Word &a, const Word &b) { return a.text.size() > b.text.size(); });
        return byFirst;
    }();
    return table;
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The syllables of a text, one list of readings per character read.
std::vector<QStringList> syllables(const QString &text)
{
    const QString folded = searchFoldedText(text);
    const auto &reviewed = words();
    std::vector<QStringList> positions;
    positions.reserve(std::size_t(folded.size()));
    for (qsizetype i = 0; i < folded.size();) {
        const QChar c = folded.at(i);
        if (const auto list = reviewed.constFind(c); list != reviewed.constEnd()) {
            const auto word = std::find_if(list->begin(), list->end(), [&](const Word &w) {
                return QStringView(folded).mid(i, w.text.size()) == w.text;
            });
            if (word != list->end()) {
                positions.insert(positions.end(), word->positions.begin(), word->positions.end());
                i += word->text.size();
                continue;
            }
        }
        if (isAsciiLetterOrDigit(c)) {
            positions.push_back(QStringList{QString(c)});
        } else if (const QString syllable = syllableOf(c.unicode()); !syllable.isEmpty()) {
            positions.push_back(QStringList{syllable});
        }
        ++i;
    }
    return positions;
}

// The typed form for comparison: lower case, u for v, no separators.
QString normalisedQuery(const QString &query)
{
    QString out;
    out.reserve(query.size());
    for (const QChar c : query) {
        const QChar lower = c.toLower();
        if (lower == u'v')
            out.append(u'u');
        else if (lower == u' ' || lower == u'\'' || lower == u'-' || lower == u'\u3000')
            continue;
        else
            out.append(lower);
    }
    return out;
}

} // namespace

namespace Pinyin {

bool available()
{
    return std::size(CharList) > 1;
}

QString full(const QString &text)
{
    QString out;
    for (const QStringList &readings : syllables(text))
        out += readings.constFirst();
    return out;
}

QString initials(const QString &text)
{
    QString out;
    for (const QStringList &readings : syllables(text))
        out += readings.constFirst().at(0);
    return out;
}

QStringList typedForms(const QString &text)
{
    constexpr int MaxCombinations = 16;
    const std::vector<QStringList> positions = syllables(text);
    // Combinations in order: the principal readings first, then each
    // alternative in turn, as an odometer over the positions.
    std::vector<qsizetype> choice(positions.size(), 0);
    QStringList fulls, initialsList;
    for (int combination = 0; combination < MaxCombinations; ++combination) {
        QString fullForm, initialForm, consonantForm;
        for (std::size_t p = 0; p < positions.size(); ++p) {
            const QString &syllable = positions[p].at(choice[p]);
            fullForm += syllable;
            initialForm += syllable.at(0);
            // zh, ch and sh are initial consonants of their own.
            consonantForm +=
                syllable.size() > 1 && syllable.at(1) == u'h' && QStringView(u"zcs").contains(syllable.at(0))
                    ? syllable.first(2)
                    : syllable.first(1);
        }
        if (!fulls.contains(fullForm))
            fulls.append(fullForm);
        for (const QString &form : {initialForm, consonantForm})
            if (!initialsList.contains(form))
                initialsList.append(form);
        std::size_t p = 0;
        for (; p < positions.size(); ++p) {
            if (++choice[p] < positions[p].size())
                break;
            choice[p] = 0;
        }
        if (p == positions.size())
            break;
    }
    QStringList forms = fulls;
    for (const QString &form : std::as_const(initialsList))
        if (!forms.contains(form))
            forms.append(form);
    return forms.mid(0, 32);
}

bool matches(const QString &query, const QString &text, bool prefix)
{
    const QString typed = normalisedQuery(query);
    if (typed.isEmpty())
        return false;
    for (QString form : typedForms(text)) {
        form.replace(u'v', u'u');
        if (prefix ? form.startsWith(typed) : form == typed)
            return true;
    }
    return false;
}

} // namespace Pinyin
