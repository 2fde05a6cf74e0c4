// SPDX-License-Identifier: MIT
#include "herbs/HerbIndex.h"

#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"
#include "platform/data/UnicodeTextRules.h"

#include <QHash>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// A herb with its doses as a composition writes it: most are written alike
// in many formulas and kept once.
struct WrittenHerb
{
    QString written, dose, modernDose;
    bool operator==(const WrittenHerb &) const = default;
};

size_t qHash(const WrittenHerb &herb, size_t seed = 0)
{
    return qHashMulti(seed, herb.written, herb.dose, herb.modernDose);
}

QString folded(QStringView text)
{
    return QString::fromStdU16String(searchFolded(std::u16string_view(text.utf16(), std::size_t(text.size()))));
}

} // namespace

HerbIndex HerbIndex::fromRows(std::vector<FormulaRow> rows, const HerbTable &table,
                              const std::function<void(int, int)> &progress, const std::atomic<bool> *cancel)
{
    HerbIndex index;
    index.m_formulas.reserve(rows.size());
    index.m_byEntry.resize(table.entries().size());
    QHash<WrittenHerb, int> kept; // herb as written → its position in m_herbs
    const int total = int(rows.size());
    // Progress about a hundred times in all, and at the end.
    const int step = std::max(total / 100, 256);
    if (progress)
        progress(0, total);
    int done = 0;
    for (FormulaRow &row : rows) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const int position = int(index.m_formulas.size());
        IndexedFormula formula{row.number, std::move(row.name), std::move(row.source), int(index.m_formulaHerbs.size()),
                               0,          row.deciphered};
        for (CompositionItem &item : parseComposition(row.composition)) {
            WrittenHerb herb{std::move(item.herb), std::move(item.dose), std::move(item.modernDose)};
            auto found = kept.constFind(herb);
            if (found == kept.constEnd()) {
                index.m_herbs.push_back({table.resolve(herb.written), herb.written, herb.dose, herb.modernDose});
                found = kept.insert(std::move(herb), int(index.m_herbs.size() - 1));
            }
            index.m_formulaHerbs.push_back(*found);
            if (const int entry = index.m_herbs[std::size_t(*found)].entry; entry >= 0)
                index.m_byEntry[std::size_t(entry)].push_back(position);
            ++formula.herbCount;
        }
        row.composition = QString(); // read: its memory goes back at once
        if (!formula.deciphered)
            index.m_unreadable.append(formula.name);
        index.m_formulas.push_back(std::move(formula));
        if (++done % step == 0 && progress)
            progress(done, total);
    }
    index.m_formulaHerbs.shrink_to_fit();
    if (progress)
        progress(done, std::max(total, done));
    return index;
}

Formula HerbIndex::formula(int position) const
{
    const IndexedFormula &indexed = m_formulas[std::size_t(position)];
    Formula formula{indexed.number, indexed.name, indexed.source, {}, indexed.deciphered};
    formula.herbs.reserve(std::size_t(indexed.herbCount));
    for (int i = 0; i < indexed.herbCount; ++i)
        formula.herbs.push_back(m_herbs[std::size_t(herbsOf(indexed)[i])]);
    return formula;
}

int HerbIndex::find(const QString &name) const
{
    const QString wanted = name.trimmed();
    const auto named = [&](const IndexedFormula &formula) { return formula.name == wanted; };
    auto found = std::find_if(m_formulas.begin(), m_formulas.end(), named);
    if (found == m_formulas.end()) {
        const QString key = folded(wanted);
        found = std::find_if(m_formulas.begin(), m_formulas.end(),
                             [&](const IndexedFormula &formula) { return folded(formula.name) == key; });
    }
    return found == m_formulas.end() ? -1 : int(found - m_formulas.begin());
}

FormulaHit HerbIndex::hitAt(int position, int shared, int terms, const std::vector<bool> &asked) const
{
    const IndexedFormula &formula = m_formulas[std::size_t(position)];
    FormulaHit hit{formula.number, formula.name, formula.source, {}, {}, shared, shared == terms};
    for (int i = 0; i < formula.herbCount; ++i) {
        const FormulaHerb &herb = m_herbs[std::size_t(herbsOf(formula)[i])];
        (herb.entry >= 0 && asked[std::size_t(herb.entry)] ? hit.matched : hit.added).append(herb.written);
    }
    return hit;
}

std::vector<FormulaHit> HerbIndex::search(const HerbQuery &query) const
{
    const std::vector<const QueryTerm *> included = query.included();
    // Each term counts once for a formula however many of its herbs it covers.
    std::vector<int> shared(m_formulas.size(), 0);
    std::vector<int> lastTerm(m_formulas.size(), -1);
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
        const IndexedFormula &formula = m_formulas[std::size_t(position)];
        const int *herbs = herbsOf(formula);
        const auto isAsked = [&](int herb) {
            const int entry = m_herbs[std::size_t(herb)].entry;
            return entry >= 0 && asked[std::size_t(entry)];
        };
        if (const int count = shared[std::size_t(position)]; count > 0)
            ranked.push_back(
                {count, int(formula.herbCount - std::count_if(herbs, herbs + formula.herbCount, isAsked)), position});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return std::tie(b.shared, a.added, a.position) < std::tie(a.shared, b.added, b.position);
    });
    std::vector<FormulaHit> hits;
    hits.reserve(ranked.size());
    for (const Ranked &found : ranked)
        hits.push_back(hitAt(found.position, found.shared, int(included.size()), asked));
    return hits;
}
