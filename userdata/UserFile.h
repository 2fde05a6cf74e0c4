// SPDX-License-Identifier: MIT
// The user's own file: one SQLite database in the per-user data folder that
// keeps favourites, history, notes and settings across runs (README, "我的方剂").
// Nothing is touched on disk until a reader or a writer needs it: a reader
// that finds no file reads nothing and makes none, the first write creates
// it. Every write is one transaction in WAL mode with synchronous=FULL, so a
// commit that returned survives a killed process and a power cut; a second
// program instance sees it at its next read.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class SqliteDatabase;

// The format this version writes (PRAGMA user_version).
inline constexpr int UserFileVersion = 1;

class UserFile
{
public:
    // Receives what the user is told about the file itself (moved aside,
    // opened read-only), in Chinese.
    using NoticeHandler = std::function<void(const QString &notice)>;

    // Touches nothing on disk.
    explicit UserFile(QString fileName, NoticeHandler notice = {});
    ~UserFile();
    UserFile(const UserFile &) = delete;
    UserFile &operator=(const UserFile &) = delete;

    QString fileName() const { return m_fileName; }

    // The open database for a read, or null while there is no file (none is
    // made). Throws UserError when the file cannot be opened or moved aside.
    const SqliteDatabase *reader();
    // Whether the file is open read-only, as one from a newer version is.
    bool isReadOnly();

    // Runs `change` in one write transaction, creating the folder and the
    // file first when needed; `action` names it for the message ("保存笔记").
    // Throws UserError when the file is read-only, DatabaseError when the
    // change or its commit fails: then none of it is kept.
    void write(const QString &action, const std::function<void(const SqliteDatabase &db)> &change);

private:
    SqliteDatabase *open(bool create);
    std::unique_ptr<SqliteDatabase> openWhenFree();
    std::unique_ptr<SqliteDatabase> openChecked();
    std::unique_ptr<SqliteDatabase> openReadOnly(int version);
    void moveAside(const QString &cause);
    void tell(const QString &notice) const;

    QString m_fileName;
    NoticeHandler m_notice;
    std::unique_ptr<SqliteDatabase> m_db;
    bool m_readOnly = false;
};
