// SPDX-License-Identifier: MIT
// The formulas the user keeps (收藏), by 方名, with the time each was added.
#pragma once

#include <QList>
#include <QString>

class SqliteDatabase;
class UserFile;

struct Favourite
{
    QString name;       // 方名
    qint64 addedAt = 0; // seconds since 1970, UTC
    friend bool operator==(const Favourite &, const Favourite &) = default;
};

class Favourites
{
public:
    explicit Favourites(UserFile &file)
        : m_file(file)
    {
    }

    bool contains(const QString &name) const;
    // Newest first.
    QList<Favourite> list() const;
    // Keeps the time it was first added when it is there already.
    void add(const QString &name);
    // Makes no file when there is none.
    void remove(const QString &name);
    // Adds or removes it (Ctrl+D); true when it is a favourite now.
    bool toggle(const QString &name);

private:
    UserFile &m_file;
};

// Within a write transaction: adds it as a favourite since `since`, or moves
// its time back to `since` when that is earlier. True when it is new.
bool storeFavourite(const SqliteDatabase &db, const QString &name, qint64 since);
