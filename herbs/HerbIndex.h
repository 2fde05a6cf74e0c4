// SPDX-License-Identifier: MIT
// The herbs of every catalogue formula, held in memory for finding formulas
// by their herbs: each row's composition deciphered and read into herbs, each
// herb resolved to its herb table entry. Built once per run, off the window's
// thread (HerbIndexLoader.h); nothing deciphered is ever written anywhere.
#pragma once

#include "herbs/HerbQuery.h"
#include "herbs/PositionSlots.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HerbTable;

// One herb of a formula, as the index gives it out.
struct FormulaHerb
{
    int entry = -1;     // the herb table entry; -1 when the name is not in the table
    QString written;    // the name as the composition writes it: 炙甘草
    QString dose;       // the classical dose: 三两
    QString modernDose; // the modern dose as written in the brackets: 9g, 3枚
};

struct Formula
{
    qint64 number = 0; // 编号
    QString name;      // 方名
    QString source;    // 出处
    std::vector<FormulaHerb> herbs;
};

// A formula found by its herbs.
struct FormulaMatch
{
    int formula = 0;       // its position in the index
    int shared = 0;        // how many of the herbs asked for it contains
    int added = 0;         // how many of its herbs were not asked for
    bool complete = false; // it contains every herb asked for
};

class HerbIndex
{
public:
    // One catalogue row as stored: the composition still enciphered.
    struct Row
    {
        qint64 number = 0;
        QString name;
        QString source;
        QString storedComposition;
    };

    // The table must outlive the index.
    explicit HerbIndex(const HerbTable &table);

    // Deciphers and reads one row and adds it.
    void add(const Row &row);
    // Adds a row whose composition is already plain text.
    void addPlain(qint64 number, const QString &name, const QString &source, const QString &composition);
    // Builds the index of every row of a catalogue database file, on a
    // connection of its own. `progress` (may be empty) is called now and then
    // with rows done and rows in all; building stops early, returning an
    // incomplete index, once `cancel` is set. Throws DatabaseError.
    static HerbIndex fromDatabase(const QString &fileName, const HerbTable &table,
                                  const std::function<void(int done, int total)> &progress = {},
                                  const std::atomic<bool> *cancel = nullptr);

    const HerbTable &table() const { return m_table; }
    int size() const { return int(m_formulas.size()); }
    Formula formula(int position) const;
    qint64 number(int position) const { return m_formulas[std::size_t(position)].number; }
    QString name(int position) const
    {
        const StoredFormula &stored = m_formulas[std::size_t(position)];
        return m_names.mid(stored.nameStart, stored.nameLength);
    }
    QString source(int position) const { return m_strings.at(m_formulas[std::size_t(position)].source); }
    // The position of the formula with this 方名 (traditional or simplified,
    // any case), or -1.
    int find(const QString &name) const;
    // The herb table entries of a formula, ascending, without repeats.
    std::vector<int> entries(int position) const;

    // The formulas holding any herb asked for and none left out: those
    // holding all of them first, then by how many they hold, then by how few
    // herbs they add, then in catalogue order.
    std::vector<FormulaMatch> search(const HerbQuery &query) const;
    // The herbs of a found formula that were asked for, and those it adds,
    // as written, in the formula's order.
    QStringList matchedHerbs(const FormulaMatch &match, const HerbQuery &query) const;
    QStringList addedHerbs(const FormulaMatch &match, const HerbQuery &query) const;

private:
    // A herb with its doses as some formula writes it; the same one written
    // in many formulas is kept once.
    struct StoredHerb
    {
        std::int32_t entry;
        std::uint32_t written, dose, modernDose; // positions in m_strings
    };
    struct StoredFormula
    {
        qint64 number;
        std::uint32_t nameStart; // 方名 in m_names
        std::uint32_t nameLength;
        std::uint32_t source;    // position in m_strings
        std::uint32_t firstHerb; // position in m_herbs
        std::uint32_t herbCount;
    };

    void addRow(qint64 number, QStringView name, QStringView source, QStringView composition);
    // Lists the formula at `position` under each entry it names.
    void addPostings(std::size_t position);
    // The lists of formulas by entry, made anew from every formula.
    void buildPostings();
    // The tables for finding texts and herbs already kept, made again when
    // a row is added after they were dropped.
    void prepareForAdding();
    void dropAddingTables();
    std::uint32_t intern(QStringView text);
    QStringView keptText(std::uint32_t position) const;
    // Whether the herb kept at `position` is written so, and its hash.
    bool isKeptHerb(std::uint32_t position, QStringView written, QStringView dose, QStringView modernDose) const;
    std::uint32_t keptHerbHash(std::uint32_t position) const;
    void keepHerbKey(QStringView written, QStringView dose, QStringView modernDose);
    // The position in m_items of a herb with its doses, kept there if new.
    std::uint32_t internHerb(QStringView written, QStringView dose, QStringView modernDose);
    // The entry of an interned name as written.
    int resolveWritten(std::uint32_t written);
    const StoredHerb &herbAt(std::size_t position) const { return m_items[m_herbs[position]]; }
    std::vector<bool> coveredByAny(const HerbQuery &query) const;

    const HerbTable &m_table;
    std::vector<StoredFormula> m_formulas;
    QString m_names; // every 方名, one after another
    std::vector<StoredHerb> m_items;
    std::vector<std::uint32_t> m_herbs; // each formula's herbs, positions in m_items
    QStringList m_strings;              // names, doses and sources, each once; position 0 is the empty text

    // While adding: the texts of m_strings one after another, and where
    // each text and each herb with its doses is kept, by hash.
    struct InternSpan
    {
        std::uint32_t start, length; // in m_internPool
    };
    std::vector<InternSpan> m_internSpans; // each text of m_strings
    std::u16string m_internPool;
    // Each herb of m_items, its three texts one after another in m_herbKeyPool.
    struct HerbKey
    {
        std::uint32_t start, written, dose, modernDose; // where, and the length of each
    };
    std::vector<HerbKey> m_herbKeys;
    std::u16string m_herbKeyPool;
    PositionSlots m_textSlots;
    PositionSlots m_herbSlots;

    static constexpr int Unresolved = -2;
    std::vector<int> m_resolved; // interned text → its entry, -1 for none, Unresolved until asked
    // entry → the formulas naming it, ascending, a formula once for each time it names it
    std::vector<std::vector<std::uint32_t>> m_postings;
};
