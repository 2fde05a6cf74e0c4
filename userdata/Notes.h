// SPDX-License-Identifier: MIT
// A note per formula (方剂笔记), by 方名: plain text of any length, saved as
// the user types (the caller debounces). A save is one small transaction.
#pragma once

#include <QList>
#include <QString>

class SqliteDatabase;
class UserFile;

struct Note
{
    QString name;         // 方名
    QString text;         // as written, never empty
    qint64 changedAt = 0; // seconds since 1970, UTC
};

class Notes
{
public:
    explicit Notes(UserFile &file)
        : m_file(file)
    {
    }

    // Empty when the formula has none.
    QString text(const QString &name) const;
    // By 方名.
    QList<Note> list() const;
    // Keeps the text as it is; an empty one removes the note. Writes nothing
    // when the file holds that text already, so an empty note makes no file.
    void save(const QString &name, const QString &text);

private:
    UserFile &m_file;
};

// Within a transaction: the note, empty when there is none; and the note
// stored, an empty text removing it.
QString storedNote(const SqliteDatabase &db, const QString &name);
void storeNote(const SqliteDatabase &db, const QString &name, const QString &text);
