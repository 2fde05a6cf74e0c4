// SPDX-License-Identifier: MIT
#include "herbs/HerbMatcher.h"

#include "herbs/HerbTable.h"
#include "herbs/Pinyin.h"
#include "platform/data/UnicodeTextRules.h"

#include <algorithm>

namespace {

QString folded(const QString &text)
{
    return searchFoldedText(text);
}

// A word typed as pinyin: ASCII letters only, apostrophes allowed.
bool isPinyinWord(const QString &word)
{
    bool letters = false;
    for (const QChar c : word) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            letters = true;
        else if (c != u'\'')
            return false;
    }
    return letters;
}

QString typedKey(const QString &word)
{
    QString key = word.toLower();
    key.remove(u'\'');
    key.replace(u'v', u'u');
    return key;
}

} // namespace

HerbMatcher::HerbMatcher(const HerbTable &table)
    : m_table(table)
{
    const std::vector<HerbEntry> &entries = table.entries();
    for (int i = 0; i < int(entries.size()); ++i) {
        QStringList names{entries[std::size_t(i)].name};
        names += entries[std::size_t(i)].aliases;
        for (const QString &name : std::as_const(names)) {
            for (const QString &form : Pinyin::typedForms(name)) {
                std::vector<int> &found = m_byPinyin[typedKey(form)];
                if (std::find(found.begin(), found.end(), i) == found.end())
                    found.push_back(i);
            }
        }
    }
}

HerbMatch HerbMatcher::match(const QString &word) const
{
    HerbMatch match;
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return match;
    if (const int entry = m_table.resolve(trimmed); entry >= 0) {
        const QString &name = m_table.entries()[std::size_t(entry)].name;
        match.by = folded(name) == folded(trimmed) ? HerbMatch::By::Name : HerbMatch::By::Alias;
        match.entries = {entry};
    } else if (isPinyinWord(trimmed)) {
        if (const auto found = m_byPinyin.constFind(typedKey(trimmed)); found != m_byPinyin.constEnd()) {
            match.by = HerbMatch::By::Pinyin;
            match.entries = *found;
            std::sort(match.entries.begin(), match.entries.end());
        }
    }
    for (const int entry : match.entries)
        for (const int covered : m_table.withDescendants(entry))
            match.covered.push_back(covered);
    std::sort(match.covered.begin(), match.covered.end());
    match.covered.erase(std::unique(match.covered.begin(), match.covered.end()), match.covered.end());
    return match;
}
