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

HerbIndex HerbIndex::fromRows(std::vector<FormulaRow> rows, const HerbTable &table,
                              const std::function<void(int, int)> &progress, const std::atomic<bool> *cancel)
{
    HerbIndex index;
    index.m_rows = std::move(rows);
    index.m_firstHerb.reserve(index.m_rows.size() + 1);
    index.m_byEntry.resize(table.entries().size());
    // A herb with its doses as a composition writes it (桂枝, 三两, 9g): most
    // are written alike in many formulas, and kept once.
    QHash<QString, int> kept;
    const int total = index.size();
    // Progress about a hundred times in all, and at the end.
    const int step = std::max(total / 100, 256);
    if (progress)
        progress(0, total);
    int done = 0;
    for (; done < total && !(cancel && cancel->load(std::memory_order_relaxed)); ++done) {
        index.addHerbs(done, table, kept);
        if (!index.m_rows[std::size_t(done)].deciphered)
            index.m_unreadable.append(index.m_rows[std::size_t(done)].name);
        if ((done + 1) % step == 0 && progress)
            progress(done + 1, total);
    }
    index.m_rows.resize(std::size_t(done)); // cancelled: the rows read into herbs alone
    if (progress)
        progress(done, total);
    return index;
}

void HerbIndex::addHerbs(int position, const HerbTable &table, QHash<QString, int> &kept)
{
    FormulaRow &row = m_rows[std::size_t(position)];
    QString key; // the three texts, apart by a tab, which no composition holds
    forEachCompositionItem(row.composition, [&](const CompositionItemView &item) {
        key.resize(0);
        key.append(item.herb).append(u'\t').append(item.dose).append(u'\t').append(item.modernDose);
        auto found = kept.constFind(key);
        if (found == kept.constEnd()) {
            const QString written = item.herb.toString();
            m_herbs.push_back({table.resolve(written), written, item.dose.toString(), item.modernDose.toString()});
            found = kept.insert(key, int(m_herbs.size() - 1));
        }
        m_formulaHerbs.push_back(*found);
        if (const int entry = m_herbs[std::size_t(*found)].entry; entry >= 0)
            m_byEntry[std::size_t(entry)].push_back(position);
    });
    m_firstHerb.push_back(int(m_formulaHerbs.size()));
    row.composition = QString(); // read: its memory goes back at once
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

std::vector<FormulaHit> HerbIndex::search(const HerbQuery &query) const
{
    const std::vector<const QueryTerm *> included = query.included();
    // Each term counts once for a formula however many of its herbs it covers.
    std::vector<int> shared(m_rows.size(), 0);
    std::vector<int> lastTerm(m_rows.size(), -1);
    std::vector<int> holding; // the formulas holding some herb asked for
    std::vector<bool> asked(m_byEntry.size(), false);
    for (int term = 0; term < int(included.size()); ++term) {
        for (const int entry : included[std::size_t(term)]->match.covered) {
            asked[std::size_t(entry)] = true;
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

    struct Ranked
    {
        int shared, added, position;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(holding.size());
    for (const int position : holding) {
        const auto isAsked = [&](int herb) {
            const int entry = m_herbs[std::size_t(herb)].entry;
            return entry >= 0 && asked[std::size_t(entry)];
        };
        const int *begin = herbsBegin(position);
        const int *end = herbsEnd(position);
        if (const int count = shared[std::size_t(position)]; count > 0)
            ranked.push_back({count, int(end - begin - std::count_if(begin, end, isAsked)), position});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return std::tie(b.shared, a.added, a.position) < std::tie(a.shared, b.added, b.position);
    });
    std::vector<FormulaHit> hits;
    hits.reserve(ranked.size());
    for (const Ranked &found : ranked)
        hits.push_back(hitAt(found.position, found.shared, int(included.size()), found.added, asked));
    return hits;
}
