// SPDX-License-Identifier: MIT
// A stand-in, in one place, for two parts of the libraries that are being
// rebuilt: the catalogue's reading of one formula row for others
// (catalogue/FormulaRows.h: FormulaRecord, readFormulaRecord) and the
// herb index's complete hits (herbs/HerbIndex.h: FormulaHit, returned by
// HerbIndex::search). The names and shapes are theirs; once they are in
// their libraries this file goes, and HerbReference.cpp includes those
// headers instead.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class HerbIndex;
class SqliteDatabase;
struct HerbQuery;

struct FormulaRow
{
    qint64 number = 0;      // 编号
    QString name;           // 方名
    QString source;         // 出处
    QString composition;    // 组成, deciphered; empty when it could not be deciphered
    bool deciphered = true; // false: NULL, malformed, another key, not GBK
};

struct FormulaRecord : FormulaRow
{
    QString functions;   // 功用
    QString indications; // 主治
};

// One row by 编号, its composition deciphered with `key`; nullopt when there
// is none. Throws DatabaseError.
std::optional<FormulaRecord> readFormulaRecord(const SqliteDatabase &db, const QString &key, qint64 number);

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

// The formulas holding the herbs asked for, best first, each complete.
std::vector<FormulaHit> searchHits(const HerbIndex &index, const HerbQuery &query);
