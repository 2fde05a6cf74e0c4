// SPDX-License-Identifier: MIT
#include "herbs/HerbIndex.h"

#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"
#include "platform/data/UnicodeTextRules.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

QString folded(QStringView text)
{
    return QString::fromStdU16String(searchFolded(std::u16string_view(text.utf16(), std::size_t(text.size()))));
}

} // namespace

HerbIndex::Builder::Builder(const HerbTable &table)
    : m_table(table)
{
    m_index.m_byEntry.resize(table.entries().size());
}

void HerbIndex::Builder::add(FormulaRow row)
{
    const int position = m_index.size();
    forEachCompositionItem(row.composition, [&](const CompositionItemView &item) {
        m_key.resize(0);
        m_key.append(item.herb).append(u'\t').append(item.dose).append(u'\t').append(item.modernDose);
        auto found = m_kept.constFind(m_key);
        if (found == m_kept.constEnd()) {
            const QString written = item.herb.toString();
            m_index.m_herbs.push_back(
                {m_table.resolve(written), written, item.dose.toString(), item.modernDose.toString()});
            found = m_kept.insert(m_key, int(m_index.m_herbs.size() - 1));
        }
        m_index.m_formulaHerbs.push_back(*found);
        if (const int entry = m_index.m_herbs[std::size_t(*found)].entry; entry >= 0)
            m_index.m_byEntry[std::size_t(entry)].push_back(position);
    });
    m_index.m_firstHerb.push_back(int(m_index.m_formulaHerbs.size()));
    if (!row.deciphered)
        m_index.m_unreadable.append(row.name);
    row.composition = QString(); // read: its memory goes back at once
    m_index.m_rows.push_back(std::move(row));
}

HerbIndex HerbIndex::Builder::take()
{
    m_kept.clear();
    HerbIndex index = std::move(m_index);
    m_index = HerbIndex();
    m_index.m_byEntry.resize(m_table.entries().size());
    return index;
}

HerbIndex HerbIndex::fromRows(std::vector<FormulaRow> rows, const HerbTable &table)
{
    Builder builder(table);
    for (FormulaRow &row : rows)
        builder.add(std::move(row));
    return builder.take();
}

HerbIndex HerbIndex::fromFile(const QString &fileName, const QString &key, const HerbTable &table,
                              const std::function<void(int, int)> &progress, const std::atomic<bool> *cancel)
{
    Builder builder(table);
    forEachFormulaRowOfFile(
        fileName, key, [&](FormulaRow &&row) { builder.add(std::move(row)); }, progress, cancel);
    return builder.take();
}

Formula HerbIndex::formula(int position) const
{
    const FormulaRow &row = m_rows[std::size_t(position)];
    Formula formula{row.number, row.name, row.source, {}, row.deciphered};
    for (const int *herb = herbsBegin(position); herb != herbsEnd(position); ++herb)
        formula.herbs.push_back(m_herbs[std::size_t(*herb)]);
    return formula;
}

int HerbIndex::find(const QString &name) const
{
    const QString wanted = name.trimmed();
    auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const FormulaRow &row) { return row.name == wanted; });
    if (found == m_rows.end()) {
        const QString key = folded(wanted);
        found =
            std::find_if(m_rows.begin(), m_rows.end(), [&](const FormulaRow &row) { return folded(row.name) == key; });
    }
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

FormulaHit HerbIndex::hitAt(int position, int shared, int terms, int added, const std::vector<bool> &asked) const
{
    const FormulaRow &row = m_rows[std::size_t(position)];
    FormulaHit hit{row.number, row.name, row.source, {}, {}, shared, shared == terms};
    // Made for every hit at once: each list at its size.
    hit.matched.reserve(herbsEnd(position) - herbsBegin(position) - added);
    hit.added.reserve(added);
    for (const int *herb = herbsBegin(position); herb != herbsEnd(position); ++herb) {
        const FormulaHerb &written = m_herbs[std::size_t(*herb)];
        (written.entry >= 0 && asked[std::size_t(written.entry)] ? hit.matched : hit.added).append(written.written);
    }
    return hit;
}

FormulaHits HerbIndex::search(const HerbQuery &query) const
{
    const std::vector<const QueryTerm *> included = query.included();
    FormulaHits hits;
    hits.m_index = this;
    hits.m_terms = int(included.size());
    hits.m_asked.assign(m_byEntry.size(), false);
    // Each term counts once for a formula however many of its herbs it covers.
    std::vector<int> shared(m_rows.size(), 0);
    std::vector<int> lastTerm(m_rows.size(), -1);
    std::vector<int> holding; // the formulas holding some herb asked for
    for (int term = 0; term < int(included.size()); ++term) {
        for (const int entry : included[std::size_t(term)]->match.covered) {
            hits.m_asked[std::size_t(entry)] = true;
            for (const int formula : m_byEntry[std::size_t(entry)]) {
                if (std::exchange(lastTerm[std::size_t(formula)], term) == term)
                    continue;
                if (shared[std::size_t(formula)]++ == 0)
                    holding.push_back(formula);
            }
        }
    }
    for (const QueryTerm *term : query.excluded())
        for (const int entry : term->match.covered)
            for (const int formula : m_byEntry[std::size_t(entry)])
                shared[std::size_t(formula)] = 0;

    const auto isAsked = [&](int herb) {
        const int entry = m_herbs[std::size_t(herb)].entry;
        return entry >= 0 && hits.m_asked[std::size_t(entry)];
    };
    hits.m_ranked.reserve(holding.size());
    for (const int position : holding) {
        const int *begin = herbsBegin(position);
        const int *end = herbsEnd(position);
        if (const int count = shared[std::size_t(position)]; count > 0)
            hits.m_ranked.push_back({count, int(end - begin - std::count_if(begin, end, isAsked)), position});
    }
    std::sort(hits.m_ranked.begin(), hits.m_ranked.end(),
              [](const FormulaHits::Ranked &a, const FormulaHits::Ranked &b) {
                  return std::tie(b.shared, a.added, a.position) < std::tie(a.shared, b.added, b.position);
              });
    return hits;
}

FormulaHit FormulaHits::at(int place) const
{
    const Ranked &found = m_ranked[std::size_t(place)];
    return m_index->hitAt(found.position, found.shared, m_terms, found.added, m_asked);
}

std::vector<FormulaHit> FormulaHits::all() const
{
    std::vector<FormulaHit> hits;
    hits.reserve(m_ranked.size());
    for (int place = 0; place < size(); ++place)
        hits.push_back(at(place));
    return hits;
}
