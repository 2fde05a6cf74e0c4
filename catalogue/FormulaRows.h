// SPDX-License-Identifier: MIT
// The catalogue's formulas as plain values for the code that reads them
// without the data-set facade (the herb index, the comparison of two
// formulas): each row's 编号, 方名, 出处 and composition deciphered with the
// key the window passes down, and one row with its 功用, 主治 and 用法.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class SqliteDatabase;

struct FormulaRow
{
    qint64 number = 0;      // 编号
    QString name;           // 方名
    QString source;         // 出处
    QString composition;    // 组成, deciphered; empty when it could not be deciphered
    bool deciphered = true; // false: NULL, odd-length or bad hex, another key, not GBK
};

struct FormulaRecord : FormulaRow
{
    QString functions;   // 功用
    QString indications; // 主治
    QString usage;       // 用法
};

// Every row of the catalogue table, in 编号 order, compositions deciphered
// with `key`; rows with the same 出处 share one text. Throws DatabaseError.
std::vector<FormulaRow> readFormulaRows(const SqliteDatabase &db, const QString &key);

// The same rows read from a catalogue database file, each handed to `take`
// as it is read, on a read-only connection of the reader's own that is
// closed before it returns: the file is held while the rows are read and
// taken, and let go at once after. A path that is there but no regular file
// (a folder, a pipe, a device) is refused before anything opens it, as
// UserError. `progress` (may be empty) is called with no rows done first,
// then now and then with rows read and rows in all; once `cancel` is set,
// reading stops. Throws DatabaseError; DatabaseBusyError when another
// connection held the file locked for longer than a connection waits.
void forEachFormulaRowOfFile(const QString &fileName, const QString &key,
                             const std::function<void(FormulaRow &&)> &take,
                             const std::function<void(int done, int total)> &progress = {},
                             const std::atomic<bool> *cancel = nullptr);

// One row by 编号; nullopt when there is none. Throws DatabaseError.
std::optional<FormulaRecord> readFormulaRecord(const SqliteDatabase &db, const QString &key, qint64 number);
