// SPDX-License-Identifier: MIT
#include "userdata/Favourites.h"

#include "platform/data/SqliteDatabase.h"
#include "userdata/UserFile.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

bool holds(const SqliteDatabase &db, const QString &name)
{
    SqliteStatement statement(db, u"SELECT 1 FROM favourite WHERE name = ?"_s);
    statement.bind(1, name);
    return statement.step();
}

void insert(const SqliteDatabase &db, const QString &name)
{
    SqliteStatement statement(db, u"INSERT OR IGNORE INTO favourite(name, added_at) VALUES(?, ?)"_s);
    statement.bind(1, name);
    statement.bind(2, QDateTime::currentSecsSinceEpoch());
    statement.step();
}

void erase(const SqliteDatabase &db, const QString &name)
{
    SqliteStatement statement(db, u"DELETE FROM favourite WHERE name = ?"_s);
    statement.bind(1, name);
    statement.step();
}

} // namespace

bool Favourites::contains(const QString &name) const
{
    const SqliteDatabase *db = m_file.reader();
    return db && holds(*db, name);
}

QList<Favourite> Favourites::list() const
{
    QList<Favourite> favourites;
    if (const SqliteDatabase *db = m_file.reader()) {
        SqliteStatement statement(*db, u"SELECT name, added_at FROM favourite ORDER BY added_at DESC, rowid DESC"_s);
        while (statement.step())
            favourites.append({statement.text(0), statement.integer(1)});
    }
    return favourites;
}

void Favourites::add(const QString &name)
{
    m_file.write(u"收藏方剂"_s, [&](const SqliteDatabase &db) { insert(db, name); });
}

void Favourites::remove(const QString &name)
{
    if (contains(name))
        m_file.write(u"取消收藏"_s, [&](const SqliteDatabase &db) { erase(db, name); });
}

bool Favourites::toggle(const QString &name)
{
    bool added = false;
    m_file.write(u"收藏方剂"_s, [&](const SqliteDatabase &db) {
        added = !holds(db, name);
        if (added)
            insert(db, name);
        else
            erase(db, name);
    });
    return added;
}

bool storeFavourite(const SqliteDatabase &db, const QString &name, qint64 since)
{
    const bool isNew = !holds(db, name);
    SqliteStatement statement(db, u"INSERT INTO favourite(name, added_at) VALUES(?1, ?2) "
                                  u"ON CONFLICT(name) DO UPDATE SET added_at = min(added_at, ?2)"_s);
    statement.bind(1, name);
    statement.bind(2, since);
    statement.step();
    return isNew;
}
