// SPDX-License-Identifier: MIT
#include "herbs/HerbIndex.h"

#include "BuildSettings.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/data/UnicodeTextRules.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace Qt::StringLiterals;

HerbIndex::HerbIndex(const HerbTable &table)
    : m_table(table)
    , m_postings(table.entries().size())
{
    m_strings.append(QString()); // position 0: the empty text, never looked up
    m_internSpans.push_back(InternSpan{0, 0});
}

namespace {

// Mixes a text into a hash four UTF-16 units at a time, each word by a
// multiplication with its high half folded down, so that the low bits that
// choose a slot depend on every unit; the last units go in with the length.
std::uint64_t mixUnits(std::uint64_t hash, QStringView text)
{
    const char16_t *units = text.utf16();
    const auto count = std::size_t(text.size());
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, units + i, sizeof word);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = count;
    for (; i < count; ++i)
        tail = tail << 16 | units[i];
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 32);
}

constexpr std::uint64_t HashSeed = 0x9E3779B97F4A7C15ull;

std::uint32_t textHash(QStringView text)
{
    return std::uint32_t(mixUnits(HashSeed, text));
}

std::uint32_t herbHash(QStringView written, QStringView dose, QStringView modernDose)
{
    return std::uint32_t(mixUnits(mixUnits(mixUnits(HashSeed, written), dose), modernDose));
}

// Compared in place: the texts are a few units long, too short to gain from
// a call to memcmp.
bool sameUnits(const char16_t *kept, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (kept[i] != text.utf16()[i])
            return false;
    return true;
}

} // namespace

QStringView HerbIndex::keptText(std::uint32_t position) const
{
    const InternSpan span = m_internSpans[position];
    return QStringView(m_internPool.data() + span.start, qsizetype(span.length));
}

bool HerbIndex::isKeptHerb(std::uint32_t position, QStringView written, QStringView dose, QStringView modernDose) const
{
    const HerbKey &key = m_herbKeys[position];
    if (key.written != std::size_t(written.size()) || key.dose != std::size_t(dose.size())
        || key.modernDose != std::size_t(modernDose.size()))
        return false;
    const char16_t *kept = m_herbKeyPool.data() + key.start;
    return sameUnits(kept, written) && sameUnits(kept + key.written, dose)
           && sameUnits(kept + key.written + key.dose, modernDose);
}

std::uint32_t HerbIndex::keptHerbHash(std::uint32_t position) const
{
    const HerbKey &key = m_herbKeys[position];
    const char16_t *kept = m_herbKeyPool.data() + key.start;
    return herbHash(QStringView(kept, qsizetype(key.written)), QStringView(kept + key.written, qsizetype(key.dose)),
                    QStringView(kept + key.written + key.dose, qsizetype(key.modernDose)));
}

void HerbIndex::keepHerbKey(QStringView written, QStringView dose, QStringView modernDose)
{
    m_herbKeys.push_back(HerbKey{std::uint32_t(m_herbKeyPool.size()), std::uint32_t(written.size()),
                                 std::uint32_t(dose.size()), std::uint32_t(modernDose.size())});
    for (const QStringView text : {written, dose, modernDose})
        m_herbKeyPool.append(text.utf16(), std::size_t(text.size()));
}

void HerbIndex::prepareForAdding()
{
    if (m_internSpans.size() == std::size_t(m_strings.size()))
        return;
    // Dropped when the index was built: made again for a row added later.
    for (const QString &kept : std::as_const(m_strings)) {
        m_internSpans.push_back(InternSpan{std::uint32_t(m_internPool.size()), std::uint32_t(kept.size())});
        m_internPool.append(QStringView(kept).utf16(), std::size_t(kept.size()));
    }
    for (const StoredHerb &herb : m_items)
        keepHerbKey(keptText(herb.written), keptText(herb.dose), keptText(herb.modernDose));
}

void HerbIndex::dropAddingTables()
{
    m_internSpans = {};
    m_internPool = {};
    m_herbKeys = {};
    m_herbKeyPool = {};
    m_textSlots.clear();
    m_herbSlots.clear();
}

std::uint32_t HerbIndex::intern(QStringView text)
{
    // A text is copied into m_strings only the first time it is seen.
    if (text.isEmpty())
        return 0; // most doses of the modern kind, and many of the other, are not written
    m_textSlots.reserveFor(m_internSpans.size(),
                           [this](std::uint32_t position) { return textHash(keptText(position)); });
    const std::uint32_t hash = textHash(text);
    const std::size_t slot = m_textSlots.find(hash, [&](std::uint32_t position) {
        const QStringView kept = keptText(position);
        return kept.size() == text.size() && sameUnits(kept.utf16(), text);
    });
    if (m_textSlots.isTaken(slot))
        return m_textSlots.positionAt(slot);
    const auto position = std::uint32_t(m_strings.size());
    m_strings.append(text.toString());
    m_internSpans.push_back(InternSpan{std::uint32_t(m_internPool.size()), std::uint32_t(text.size())});
    m_internPool.append(text.utf16(), std::size_t(text.size()));
    m_textSlots.put(slot, hash, position);
    return position;
}

std::uint32_t HerbIndex::internHerb(QStringView written, QStringView dose, QStringView modernDose)
{
    // One lookup for the three texts together: most herbs of a catalogue are
    // written with the same doses in many formulas.
    m_herbSlots.reserveFor(m_items.size(), [this](std::uint32_t position) { return keptHerbHash(position); });
    const std::uint32_t hash = herbHash(written, dose, modernDose);
    const std::size_t slot =
        m_herbSlots.find(hash, [&](std::uint32_t position) { return isKeptHerb(position, written, dose, modernDose); });
    if (m_herbSlots.isTaken(slot))
        return m_herbSlots.positionAt(slot);
    const std::uint32_t writtenText = intern(written);
    const auto position = std::uint32_t(m_items.size());
    m_items.push_back(StoredHerb{resolveWritten(writtenText), writtenText, intern(dose), intern(modernDose)});
    keepHerbKey(written, dose, modernDose);
    m_herbSlots.put(slot, hash, position);
    return position;
}

int HerbIndex::resolveWritten(std::uint32_t written)
{
    // The same names recur across the catalogue: each is resolved once.
    if (written >= m_resolved.size())
        m_resolved.resize(std::max<std::size_t>(written + 1, m_resolved.size() * 2), Unresolved);
    int &entry = m_resolved[written];
    if (entry == Unresolved)
        entry = m_table.resolve(m_strings.at(written));
    return entry;
}

void HerbIndex::add(const Row &row)
{
    addPlain(row.number, row.name, row.source,
             decipherComposition(row.storedComposition, BuildSettings::CompositionKey));
}

void HerbIndex::addPlain(qint64 number, const QString &name, const QString &source, const QString &composition)
{
    addRow(number, name, source, composition);
    addPostings(m_formulas.size() - 1);
}

void HerbIndex::addRow(qint64 number, QStringView name, QStringView source, QStringView composition)
{
    prepareForAdding();
    StoredFormula formula{number,         std::uint32_t(m_names.size()), std::uint32_t(name.size()),
                          intern(source), std::uint32_t(m_herbs.size()), 0};
    m_names.append(name);
    forEachCompositionItem(composition, [&](const CompositionItemView &item) {
        m_herbs.push_back(internHerb(item.herb, item.dose, item.modernDose));
        ++formula.herbCount;
    });
    m_formulas.push_back(formula);
}

void HerbIndex::addPostings(std::size_t position)
{
    const StoredFormula &formula = m_formulas[position];
    for (std::uint32_t i = 0; i < formula.herbCount; ++i)
        if (const int entry = herbAt(formula.firstHerb + i).entry; entry >= 0)
            m_postings[std::size_t(entry)].push_back(std::uint32_t(position)); // once for each time it names it
}

void HerbIndex::buildPostings()
{
    // Counted first, so that each list is allocated once at its size: grown
    // herb by herb, the lists were copied over and over as they grew.
    std::vector<std::uint32_t> counts(m_postings.size(), 0);
    for (const std::uint32_t herb : m_herbs)
        if (const int entry = m_items[herb].entry; entry >= 0)
            ++counts[std::size_t(entry)];
    for (std::size_t entry = 0; entry < m_postings.size(); ++entry) {
        m_postings[entry].clear();
        m_postings[entry].shrink_to_fit();
        m_postings[entry].reserve(counts[entry]);
    }
    for (std::size_t position = 0; position < m_formulas.size(); ++position)
        addPostings(position);
}

namespace {

// Rows read and deciphered, waiting to be added. Reading and deciphering go
// through SQLite's pages and the converter's tables, adding through the
// index's own: done a few hundred rows at a time, each finds its tables
// still in the processor's caches, where row by row each would push the
// other's out.
struct RowBatch
{
    static constexpr std::size_t Rows = 256;
    struct Span
    {
        std::size_t start, length; // in texts
    };
    struct Row
    {
        qint64 number;
        Span name, source;
        QString composition; // deciphered
    };
    std::vector<Row> rows;
    std::u16string texts; // the names and sources, one after another

    void clear()
    {
        rows.clear();
        texts.clear();
    }
    Span keep(QStringView text)
    {
        const Span span{texts.size(), std::size_t(text.size())};
        texts.append(text.utf16(), std::size_t(text.size()));
        return span;
    }
    void add(qint64 number, QStringView name, QStringView source, QString composition)
    {
        const Span nameSpan = keep(name);
        rows.push_back(Row{number, nameSpan, keep(source), std::move(composition)});
    }
    QStringView text(Span span) const { return QStringView(texts.data() + span.start, qsizetype(span.length)); }
};

} // namespace

HerbIndex HerbIndex::fromDatabase(const QString &fileName, const HerbTable &table,
                                  const std::function<void(int, int)> &progress, const std::atomic<bool> *cancel)
{
    HerbIndex index(table);
    SqliteDatabase db(fileName, SqliteDatabase::Mode::ReadOnly);
    int total = 0;
    {
        SqliteStatement count(db, u"SELECT count(*) FROM data"_s);
        if (count.step())
            total = int(count.integer(0));
    }
    index.m_formulas.reserve(std::size_t(total));
    const QString sql = u"SELECT %1, %2, %3, %4 FROM data ORDER BY %1"_s.arg(
        columnName(NumberColumn), columnName(NameColumn), columnName(SourceColumn), columnName(CompositionColumn));
    SqliteStatement rows(db, sql);
    // Progress about a hundred times in all, and at the end.
    const int step = std::max(total / 100, 256);
    int done = 0;
    if (progress)
        progress(0, total);
    RowBatch batch;
    for (bool more = true; more && !(cancel && cancel->load(std::memory_order_relaxed));) {
        batch.clear();
        while (batch.rows.size() < RowBatch::Rows && (more = rows.step()))
            batch.add(rows.integer(0), rows.textView(1), rows.textView(2),
                      decipherComposition(rows.text(3), BuildSettings::CompositionKey));
        for (const RowBatch::Row &row : batch.rows) {
            index.addRow(row.number, batch.text(row.name), batch.text(row.source), row.composition);
            if (++done % step == 0 && progress)
                progress(done, std::max(total, done));
        }
    }
    index.buildPostings();
    index.m_herbs.shrink_to_fit();
    index.m_names.squeeze();
    index.dropAddingTables();
    if (progress)
        progress(done, std::max(total, done));
    return index;
}

Formula HerbIndex::formula(int position) const
{
    const StoredFormula &stored = m_formulas[std::size_t(position)];
    Formula formula{stored.number, name(position), m_strings.at(stored.source), {}};
    formula.herbs.reserve(stored.herbCount);
    for (std::uint32_t i = 0; i < stored.herbCount; ++i) {
        const StoredHerb &herb = herbAt(stored.firstHerb + i);
        formula.herbs.push_back(FormulaHerb{herb.entry, m_strings.at(herb.written), m_strings.at(herb.dose),
                                            m_strings.at(herb.modernDose)});
    }
    return formula;
}

int HerbIndex::find(const QString &name) const
{
    const QString wanted = name.trimmed();
    const auto nameView = [this](std::size_t i) {
        return QStringView(m_names).mid(m_formulas[i].nameStart, m_formulas[i].nameLength);
    };
    for (std::size_t i = 0; i < m_formulas.size(); ++i)
        if (nameView(i) == wanted)
            return int(i);
    const auto folded = [](QStringView text) {
        return searchFolded(std::u16string_view(text.utf16(), std::size_t(text.size())));
    };
    const std::u16string key = folded(QStringView(wanted));
    for (std::size_t i = 0; i < m_formulas.size(); ++i)
        if (folded(nameView(i)) == key)
            return int(i);
    return -1;
}

std::vector<int> HerbIndex::entries(int position) const
{
    const StoredFormula &stored = m_formulas[std::size_t(position)];
    std::vector<int> found;
    for (std::uint32_t i = 0; i < stored.herbCount; ++i)
        if (const int entry = herbAt(stored.firstHerb + i).entry; entry >= 0)
            found.push_back(entry);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<bool> HerbIndex::coveredByAny(const HerbQuery &query) const
{
    std::vector<bool> covered(m_table.entries().size(), false);
    for (const QueryTerm *term : query.included())
        for (const int entry : term->match.covered)
            covered[std::size_t(entry)] = true;
    return covered;
}

std::vector<FormulaMatch> HerbIndex::search(const HerbQuery &query) const
{
    // Each herb asked for is one bit. A formula's mask gathers the bits of
    // the herbs it holds, and its count the herbs of it that were asked for,
    // from the lists of formulas by entry: only formulas holding some herb
    // asked for are ever visited.
    const std::vector<const QueryTerm *> included = query.included();
    const std::size_t terms = std::min<std::size_t>(included.size(), 64);
    if (terms == 0)
        return {};
    std::vector<std::uint64_t> termsOfEntry(m_table.entries().size(), 0);
    for (std::size_t t = 0; t < terms; ++t)
        for (const int entry : included[t]->match.covered)
            termsOfEntry[std::size_t(entry)] |= std::uint64_t(1) << t;
    std::vector<std::uint64_t> masks(m_formulas.size(), 0);
    std::vector<std::uint32_t> asked(m_formulas.size(), 0);
    std::vector<std::uint32_t> touched;
    for (std::size_t entry = 0; entry < termsOfEntry.size(); ++entry) {
        const std::uint64_t bits = termsOfEntry[entry];
        if (!bits)
            continue;
        for (const std::uint32_t formula : m_postings[entry]) {
            if (masks[formula] == 0)
                touched.push_back(formula);
            masks[formula] |= bits;
            ++asked[formula];
        }
    }
    for (const QueryTerm *term : query.excluded())
        for (const int entry : term->match.covered)
            for (const std::uint32_t formula : m_postings[std::size_t(entry)])
                masks[formula] = 0;

    // Sorted as one key: more shared first, then fewer added, then
    // catalogue order.
    std::vector<std::uint64_t> keys;
    keys.reserve(touched.size());
    for (const std::uint32_t formula : touched) {
        if (masks[formula] == 0)
            continue;
        const auto shared = std::uint64_t(std::popcount(masks[formula]));
        const std::uint64_t added = m_formulas[formula].herbCount - asked[formula];
        keys.push_back((64 - shared) << 56 | std::min<std::uint64_t>(added, 0xFFFFFF) << 32 | formula);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<FormulaMatch> found;
    found.reserve(keys.size());
    for (const std::uint64_t key : keys) {
        const int shared = 64 - int(key >> 56);
        found.push_back(FormulaMatch{int(key & 0xFFFFFFFF), shared, int((key >> 32) & 0xFFFFFF), shared == int(terms)});
    }
    return found;
}

QStringList HerbIndex::matchedHerbs(const FormulaMatch &match, const HerbQuery &query) const
{
    const std::vector<bool> covered = coveredByAny(query);
    const StoredFormula &stored = m_formulas[std::size_t(match.formula)];
    QStringList herbs;
    for (std::uint32_t i = 0; i < stored.herbCount; ++i) {
        const StoredHerb &herb = herbAt(stored.firstHerb + i);
        if (herb.entry >= 0 && covered[std::size_t(herb.entry)])
            herbs.append(m_strings.at(herb.written));
    }
    return herbs;
}

QStringList HerbIndex::addedHerbs(const FormulaMatch &match, const HerbQuery &query) const
{
    const std::vector<bool> covered = coveredByAny(query);
    const StoredFormula &stored = m_formulas[std::size_t(match.formula)];
    QStringList herbs;
    for (std::uint32_t i = 0; i < stored.herbCount; ++i) {
        const StoredHerb &herb = herbAt(stored.firstHerb + i);
        if (herb.entry < 0 || !covered[std::size_t(herb.entry)])
            herbs.append(m_strings.at(herb.written));
    }
    return herbs;
}
