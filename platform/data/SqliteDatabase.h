// SPDX-License-Identifier: MIT
// A small RAII layer over the SQLite C API: one connection, one statement,
// errors raised as DatabaseError with SQLite's own message. It is the only
// code that sees the C API; the data layer asks it for what it needs by name.
#pragma once

#include "platform/data/UserError.h"

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// An error of the data layer, carrying SQLite's own message.
class DatabaseError : public UserError
{
public:
    // What kept the engine from it, for a caller that can act on it: another
    // connection's lock, or a file damaged or no database at all.
    enum class Cause { Other, Busy, Damaged };

    using UserError::UserError;
    DatabaseError(const QString &message, Cause cause)
        : UserError(message)
        , m_cause(cause)
    {
    }
    Cause cause() const { return m_cause; }

private:
    Cause m_cause = Cause::Other;
};

class SqliteDatabase
{
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    // Opens the file and registers the catalogue's text rules on the
    // connection (case-insensitive LIKE and collation for every letter).
    SqliteDatabase(const QString &fileName, Mode mode);
    // Every statement on the connection must be gone by now.
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString fileName() const { return m_fileName; }

    // Runs one or more statements that return no rows.
    void exec(const QString &sql);

    // Whether the file under the connection has been deleted or replaced
    // since it was opened: its data would then silently come from a ghost.
    bool fileHasMoved() const;
    // Whether the column is its table's row key (declared PRIMARY KEY).
    bool isRowKey(const QString &table, const QString &column) const;

    // How many statements are prepared on the connection.
    int statementCount() const { return m_statements; }

private:
    friend class SqliteStatement;
    // Raises DatabaseError with the connection's last error message.
    [[noreturn]] void raise() const;

    sqlite3 *m_db = nullptr;
    QString m_fileName;
    mutable int m_statements = 0;
};

// What the database says about one column of a statement's result.
struct SqliteColumn
{
    QString name;
    QString table;        // empty when the value is computed
    QString originColumn; // empty when the value is computed
    QString declaredType; // as written in the table's definition
};

// One prepared statement. It must not outlive its database. Text holding a
// second statement after the first is refused.
class SqliteStatement
{
public:
    SqliteStatement(const SqliteDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // The result's columns, in order.
    std::vector<SqliteColumn> columns() const;
    // The parameters' names as written (":name"), by index from 1; a
    // nameless "?" has an empty name.
    QStringList parameterNames() const;

    void bind(int index, const QString &value);
    void bindNull(int index);
    void bind(int index, qint64 value);
    // True while a row is available.
    bool step();
    void reset();

    bool isNull(int column) const;
    QString text(int column) const;
    // The same text seen where SQLite keeps it, without a copy: valid until
    // the next step or reset.
    QStringView textView(int column) const;
    qint64 integer(int column) const;

private:
    const SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Registers the catalogue's text rules on a connection opened outside this
// wrapper (the benchmarks' baseline); SqliteDatabase does it on every open.
void registerUnicodeTextRules(sqlite3 *db);
