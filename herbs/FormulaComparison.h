// SPDX-License-Identifier: MIT
// Two formulas side by side (类方比较): the herbs both hold, with each one's
// dose, the herbs only one holds, and their 功用 and 主治 (a stored <br> as a
// line break); as plain text for copying. Herbs are the same when they are
// forms of one herb of the herb table through 属 (麦冬 and 麦门冬, 生附子 and
// 附子, 炮附子 and 制附子 alike), each form shown as written; names not in the
// table are compared as written. A formula whose composition could not be
// deciphered is said to be so, never shown as holding no herbs.
#pragma once

#include "herbs/HerbIndex.h"

#include <QString>

#include <optional>
#include <vector>

class HerbTable;
class SqliteDatabase;

struct FormulaDetails
{
    Formula formula;     // 编号, 方名, 出处 and the herbs of 组成
    QString functions;   // 功用
    QString indications; // 主治

    // From a row's fields, the composition as plain text.
    static FormulaDetails fromFields(qint64 number, const QString &name, const QString &source,
                                     const QString &composition, const QString &functions, const QString &indications,
                                     const HerbTable &table);
};

// The formula with this 编号 read from a catalogue database, its composition
// deciphered in memory with `key`; nullopt when there is none. Throws
// DatabaseError.
std::optional<FormulaDetails> readFormulaDetails(const SqliteDatabase &db, const QString &key, qint64 number,
                                                 const HerbTable &table);

struct ComparedHerb
{
    QString name;      // in both: the herb both hold forms of (附子); in one: the name as that formula writes it
    QString firstDose; // as the first formula writes it: 四两（12g）, or 作炮附子 一枚（3g） where it writes
                       // the herb otherwise than `name`; empty when it lacks the herb
    QString secondDose; // as the second writes it
};

struct FormulaComparison
{
    QString firstName, secondName;
    std::vector<ComparedHerb> both;       // in the first formula's order
    std::vector<ComparedHerb> onlyFirst;  // in the first formula's order
    std::vector<ComparedHerb> onlySecond; // in the second formula's order
    QString firstFunctions, secondFunctions;
    QString firstIndications, secondIndications;
    // false: that formula's composition could not be deciphered, so its
    // herbs are unknown and none is compared
    bool firstDeciphered = true, secondDeciphered = true;

    // The whole comparison as plain text, for the page and for copying.
    QString text() const;
    // One line: how many herbs both hold and each holds alone.
    QString summary() const;
    // Whether both compositions were deciphered, so that herbs were compared.
    bool bothRead() const { return firstDeciphered && secondDeciphered; }
    // "X的组成无法解密，无从比较组成", naming the formulas that were not read.
    QString unreadableText() const;
    // How the list of a formula whose composition was not read is shown.
    static QString unreadableComposition() { return QStringLiteral("组成无法解密"); }
};

FormulaComparison compareFormulas(const FormulaDetails &first, const FormulaDetails &second, const HerbTable &table);
