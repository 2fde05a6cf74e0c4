// SPDX-License-Identifier: MIT
#include "userdata/UserSchema.h"

#include "platform/data/SqliteDatabase.h"
#include "userdata/UserFile.h"

using namespace Qt::StringLiterals;

namespace {

// Formulas are keyed by 方名, which stays the same across runs and
// catalogue versions; times are seconds since 1970 (UTC). The history's
// turn orders it: the latest view has the highest.
const QString Tables = uR"(
CREATE TABLE IF NOT EXISTS favourite(name TEXT PRIMARY KEY NOT NULL, added_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS history(name TEXT PRIMARY KEY NOT NULL, viewed_at INTEGER NOT NULL,
                                   turn INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS note(name TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL, changed_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS setting(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
)"_s;

QString firstText(const SqliteDatabase &db, const QString &sql)
{
    SqliteStatement statement(db, sql);
    return statement.step() ? statement.text(0) : QString();
}

// Rolls back what is left uncommitted when it goes.
class WriteTransaction
{
public:
    explicit WriteTransaction(SqliteDatabase &db)
        : m_db(db)
    {
        m_db.exec(u"BEGIN IMMEDIATE"_s);
    }
    ~WriteTransaction()
    {
        if (m_committed)
            return;
        try {
            m_db.exec(u"ROLLBACK"_s);
        } catch (const DatabaseError &) {
            // The engine has rolled back already (a full disk, an I/O error).
        }
    }
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit()
    {
        m_db.exec(u"COMMIT"_s);
        m_committed = true;
    }

private:
    SqliteDatabase &m_db;
    bool m_committed = false;
};

} // namespace

void waitWhenBusy(SqliteDatabase &db)
{
    db.exec(u"PRAGMA busy_timeout = %1"_s.arg(BusyMilliseconds));
}

void checkIntegrity(const SqliteDatabase &db)
{
    if (const QString report = firstText(db, u"PRAGMA integrity_check(1)"_s); report != u"ok"_s)
        throw DatabaseError(u"完整性检查未通过：%1"_s.arg(report), DatabaseError::Cause::Damaged);
}

int userVersion(const SqliteDatabase &db)
{
    SqliteStatement statement(db, u"PRAGMA user_version"_s);
    return statement.step() ? int(statement.integer(0)) : 0;
}

// synchronous=FULL: in WAL mode NORMAL keeps the file sound through a power
// cut too, but may lose the last commits before it; FULL syncs the log at
// every commit, so that a note the program has called saved is on the disk.
// Notes are saved debounced, a few times a minute at most; bench/ measures
// what the sync costs.
void prepareForWriting(SqliteDatabase &db)
{
    if (firstText(db, u"PRAGMA journal_mode = WAL"_s) != u"wal"_s)
        throw DatabaseError(u"无法切换到预写日志（WAL）模式"_s);
    db.exec(u"PRAGMA synchronous = FULL"_s);
    if (userVersion(db) < UserFileVersion)
        runWriteTransaction(db, [&] {
            db.exec(Tables);
            db.exec(u"PRAGMA user_version = %1"_s.arg(UserFileVersion));
        });
}

void runWriteTransaction(SqliteDatabase &db, const std::function<void()> &change)
{
    WriteTransaction transaction(db);
    change();
    transaction.commit();
}
