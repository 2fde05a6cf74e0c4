// SPDX-License-Identifier: MIT
// The herbs of every catalogue formula, held in memory for finding formulas
// by their herbs: each row's composition read into herbs, each herb resolved
// to its herb table entry, and under each entry the formulas naming it. A
// plain value built once per run from the catalogue's rows
// (catalogue/FormulaRows.h), off the window's thread (HerbIndexLoader.h);
// nothing deciphered is ever written anywhere.
#pragma once

#include "catalogue/FormulaRows.h"
#include "herbs/HerbQuery.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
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
    bool deciphered = true; // false: its composition could not be deciphered, and it lists no herbs
};

// A formula found by its herbs, as the page lists it.
struct FormulaHit
{
    qint64 number = 0;   // 编号
    QString name;        // 方名
    QString source;      // 出处
    QStringList matched; // herbs asked for that it holds, as it writes them, in its order
    QStringList added;   // its other herbs, as written
    int shared = 0;      // how many of the herbs asked for it holds
    bool complete = false;
};

class HerbIndex;

// The formulas a query found, in the order the page lists them. What ranks
// them is held, three numbers a formula, and each hit is made complete when
// asked for: a broad query finds most of a large catalogue, and holding all
// its hits' texts at once would cost more than the index itself. Refers to
// the index that found it, which must outlive it.
class FormulaHits
{
public:
    int size() const { return int(m_ranked.size()); }
    bool empty() const { return m_ranked.empty(); }
    // The hit in this place (from 0), complete.
    FormulaHit at(int place) const;
    // Every hit, complete, in order.
    std::vector<FormulaHit> all() const;

private:
    friend class HerbIndex;
    struct Ranked
    {
        int shared, added, position;
    };

    const HerbIndex *m_index = nullptr;
    std::vector<bool> m_asked; // by herb table entry: asked for
    int m_terms = 0;           // herbs asked for
    std::vector<Ranked> m_ranked;
};

class HerbIndex
{
public:
    class Builder;

    // The index of these rows, each composition read into herbs, each herb
    // resolved through the table.
    static HerbIndex fromRows(std::vector<FormulaRow> rows, const HerbTable &table);
    // The index of a catalogue database file, built while its rows are read
    // (catalogue/FormulaRows.h forEachFormulaRowOfFile, whose errors it
    // throws): no composition is held longer than it takes to read it, and
    // the file is let go when this returns. `progress` (may be empty) is
    // called now and then with rows done and rows in all; once `cancel` is
    // set, reading stops and the rows read so far are indexed.
    static HerbIndex fromFile(const QString &fileName, const QString &key, const HerbTable &table,
                              const std::function<void(int done, int total)> &progress = {},
                              const std::atomic<bool> *cancel = nullptr);

    int size() const { return int(m_rows.size()); }
    Formula formula(int position) const;
    qint64 number(int position) const { return m_rows[std::size_t(position)].number; }
    const QString &name(int position) const { return m_rows[std::size_t(position)].name; }
    // The position of the formula with this 方名 (traditional or simplified,
    // any case), or -1.
    int find(const QString &name) const;
    // The 方名 of the formulas whose composition could not be deciphered, in
    // catalogue order: they hold no herbs, so no query finds them.
    const QStringList &unreadable() const { return m_unreadable; }

    // The formulas holding any herb asked for and none left out: those
    // holding all of them first, then by how many they hold, then by how few
    // herbs they add, then in catalogue order.
    FormulaHits search(const HerbQuery &query) const;

private:
    friend class FormulaHits;
    HerbIndex() = default;
    // The positions in m_herbs of a formula's herbs, in its order.
    const int *herbsBegin(int position) const { return m_formulaHerbs.data() + m_firstHerb[std::size_t(position)]; }
    const int *herbsEnd(int position) const { return m_formulaHerbs.data() + m_firstHerb[std::size_t(position) + 1]; }
    FormulaHit hitAt(int position, int shared, int terms, int added, const std::vector<bool> &asked) const;

    std::vector<FormulaRow> m_rows;          // in catalogue order, compositions let go once read
    std::vector<int> m_firstHerb{0};         // each formula's first herb in m_formulaHerbs, and the end
    std::vector<int> m_formulaHerbs;         // every formula's herbs one after another, positions in m_herbs
    std::vector<FormulaHerb> m_herbs;        // each herb with its doses as some formula writes it, once
    std::vector<std::vector<int>> m_byEntry; // entry → the formulas naming it, ascending, once a time named
    QStringList m_unreadable;
};

// Builds an index a row at a time, as a reader hands the rows over: each
// composition is read into herbs and let go.
class HerbIndex::Builder
{
public:
    explicit Builder(const HerbTable &table);
    void add(FormulaRow row);
    // The index of the rows added; the builder is empty after.
    HerbIndex take();

private:
    const HerbTable &m_table;
    HerbIndex m_index;
    // A herb with its doses as a composition writes it (桂枝, 三两, 9g),
    // its three texts apart by a tab, which no composition holds: most are
    // written alike in many formulas, and kept once.
    QHash<QString, int> m_kept;
    QString m_key;
};
