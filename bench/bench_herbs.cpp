// SPDX-License-Identifier: MIT
// The herb index at 150, 10,000 and 100,000 rows: building it from the
// working database (the index built as the rows are read) against
// deciphering every composition alone (the same rows read through the same
// wrapper), and a three-herb query, its hits complete as the page shows
// them, against the same hits computed by a plain scan over every formula's
// herbs held in memory. The catalogues are the shipped rows repeated, each
// copy renamed, as bench/GeneratedCatalogue makes them for the window.
#include "BuildSettings.h"
#include "ShippedCopies.h"
#include "catalogue/CompositionText.h"
#include "herbs/HerbIndex.h"
#include "herbs/HerbTable.h"
#include "platform/data/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString ThreeHerbs = u"桂枝 芍药 甘草"_s;

// A catalogue database of `rows` rows in a private folder, made once a size.
QString catalogue(int rows)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (const auto found = made.find(rows); found != made.end())
        return found->second;
    const QString file = dir.filePath(u"catalogue-%1.db"_s.arg(rows));
    QFile::copy(u":/MDB/_"_s, file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite);
    db.exec(u"CREATE TEMP TABLE shipped AS SELECT * FROM data"_s);
    fillWithShippedCopies(db, rows);
    made.emplace(rows, file);
    return file;
}

const QString Key = QString::fromLatin1(BuildSettings::CompositionKey);

HerbIndex builtIndex(const QString &file)
{
    return HerbIndex::fromFile(file, Key, HerbTable::shipped());
}

const HerbIndex &index(int rows)
{
    static std::map<int, std::unique_ptr<HerbIndex>> built;
    std::unique_ptr<HerbIndex> &found = built[rows];
    if (!found)
        found = std::make_unique<HerbIndex>(builtIndex(catalogue(rows)));
    return *found;
}

void HerbIndexBuild(benchmark::State &state)
{
    const QString file = catalogue(int(state.range(0)));
    for (auto _ : state) {
        const HerbIndex built = builtIndex(file);
        benchmark::DoNotOptimize(built.size());
    }
}

// The baseline: the compositions read through the same wrapper and
// deciphered as the rows are, nothing else.
void DecipherAll(benchmark::State &state)
{
    const QString file = catalogue(int(state.range(0)));
    for (auto _ : state) {
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement rows(db, u"SELECT 组成 FROM data ORDER BY 编号"_s);
        qsizetype characters = 0;
        while (rows.step())
            characters += decipheredComposition(rows.text(0), BuildSettings::CompositionKey).value_or(QString()).size();
        benchmark::DoNotOptimize(characters);
    }
}

// The three herbs asked for of the shipped table.
HerbQuery threeHerbs()
{
    static const HerbMatcher matcher(HerbTable::shipped());
    return parseHerbQuery(ThreeHerbs, matcher);
}

void HerbQuery3(benchmark::State &state)
{
    const HerbIndex &herbs = index(int(state.range(0)));
    const HerbQuery query = threeHerbs();
    std::size_t found = 0;
    for (auto _ : state) {
        // Every hit made complete, as the page's rows are when shown.
        const std::vector<FormulaHit> hits = herbs.search(query).all();
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(found);
}

// Every formula with its herbs as the scan holds them.
struct ScannedFormula
{
    qint64 number;
    QString name, source;
    std::vector<int> entries; // -1 for a herb not in the table
    QStringList written;
};

// The same hits without the index: every formula looked at, the herbs asked
// for and left out marked by entry, the hits ranked by a stable sort.
std::vector<FormulaHit> scan(const std::vector<ScannedFormula> &formulas, const HerbQuery &query, std::size_t entries)
{
    const std::vector<const QueryTerm *> included = query.included();
    std::vector<std::vector<bool>> byTerm(included.size(), std::vector<bool>(entries));
    std::vector<bool> asked(entries), left(entries);
    for (std::size_t t = 0; t < included.size(); ++t)
        for (const int entry : included[t]->match.covered)
            byTerm[t][std::size_t(entry)] = asked[std::size_t(entry)] = true;
    for (const QueryTerm *term : query.excluded())
        for (const int entry : term->match.covered)
            left[std::size_t(entry)] = true;
    std::vector<FormulaHit> hits;
    for (const ScannedFormula &formula : formulas) {
        const auto holds = [&](const std::vector<bool> &marked) {
            return std::any_of(formula.entries.begin(), formula.entries.end(),
                               [&](int entry) { return entry >= 0 && marked[std::size_t(entry)]; });
        };
        const int shared = int(std::count_if(byTerm.begin(), byTerm.end(), holds));
        if (shared == 0 || holds(left))
            continue;
        FormulaHit hit{formula.number, formula.name, formula.source, {}, {}, shared, shared == int(included.size())};
        for (std::size_t i = 0; i < formula.entries.size(); ++i) {
            const int entry = formula.entries[i];
            (entry >= 0 && asked[std::size_t(entry)] ? hit.matched : hit.added).append(formula.written[i]);
        }
        hits.push_back(std::move(hit));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const FormulaHit &a, const FormulaHit &b) {
        return a.shared != b.shared ? a.shared > b.shared : a.added.size() < b.added.size();
    });
    return hits;
}

bool sameHits(const std::vector<FormulaHit> &a, const std::vector<FormulaHit> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FormulaHit &x, const FormulaHit &y) {
        return x.number == y.number && x.matched == y.matched && x.added == y.added && x.shared == y.shared;
    });
}

void HerbQuery3Scan(benchmark::State &state)
{
    const HerbIndex &herbs = index(int(state.range(0)));
    const HerbQuery query = threeHerbs();
    std::vector<ScannedFormula> formulas;
    for (int i = 0; i < herbs.size(); ++i) {
        const Formula formula = herbs.formula(i);
        ScannedFormula scanned{formula.number, formula.name, formula.source, {}, {}};
        for (const FormulaHerb &herb : formula.herbs) {
            scanned.entries.push_back(herb.entry);
            scanned.written.append(herb.written);
        }
        formulas.push_back(std::move(scanned));
    }
    const std::size_t entries = HerbTable::shipped().entries().size();
    if (!sameHits(scan(formulas, query, entries), herbs.search(query).all())) {
        state.SkipWithError("the scan and the index found different hits");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<FormulaHit> hits = scan(formulas, query, entries);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(found);
}

} // namespace

BENCHMARK(HerbIndexBuild)->Arg(150)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecipherAll)->Arg(150)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HerbQuery3)->Arg(150)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HerbQuery3Scan)->Arg(150)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
