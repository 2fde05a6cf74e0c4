// SPDX-License-Identifier: MIT
#include "userdata/Notes.h"

#include "platform/data/SqliteDatabase.h"
#include "userdata/UserFile.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

QString Notes::text(const QString &name) const
{
    const SqliteDatabase *db = m_file.reader();
    return db ? storedNote(*db, name) : QString();
}

QList<Note> Notes::list() const
{
    QList<Note> notes;
    if (const SqliteDatabase *db = m_file.reader()) {
        SqliteStatement statement(*db, u"SELECT name, body, changed_at FROM note ORDER BY name"_s);
        while (statement.step())
            notes.append({statement.text(0), statement.text(1), statement.integer(2)});
    }
    return notes;
}

void Notes::save(const QString &name, const QString &text)
{
    if (this->text(name) != text)
        m_file.write(u"保存笔记"_s, [&](const SqliteDatabase &db) { storeNote(db, name, text); });
}

QString storedNote(const SqliteDatabase &db, const QString &name)
{
    SqliteStatement statement(db, u"SELECT body FROM note WHERE name = ?"_s);
    statement.bind(1, name);
    return statement.step() ? statement.text(0) : QString();
}

void storeNote(const SqliteDatabase &db, const QString &name, const QString &text)
{
    if (text.isEmpty()) {
        SqliteStatement statement(db, u"DELETE FROM note WHERE name = ?"_s);
        statement.bind(1, name);
        statement.step();
        return;
    }
    SqliteStatement statement(db, u"INSERT INTO note(name, body, changed_at) VALUES(?1, ?2, ?3) "
                                  u"ON CONFLICT(name) DO UPDATE SET body = ?2, changed_at = ?3"_s);
    statement.bind(1, name);
    statement.bind(2, text);
    statement.bind(3, QDateTime::currentSecsSinceEpoch());
    statement.step();
}
