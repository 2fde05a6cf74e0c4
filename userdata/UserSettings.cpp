// SPDX-License-Identifier: MIT
#include "userdata/UserSettings.h"

#include "platform/data/SqliteDatabase.h"
#include "userdata/UserFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString ReadingSizeKey = u"reading_size"_s;
const QString KeepHistoryKey = u"keep_history"_s;

// The stored value, or null when the file or the setting is not there.
QString storedValue(UserFile &file, const QString &key)
{
    const SqliteDatabase *db = file.reader();
    if (!db)
        return {};
    SqliteStatement statement(*db, u"SELECT value FROM setting WHERE key = ?"_s);
    statement.bind(1, key);
    return statement.step() ? statement.text(0) : QString();
}

void store(const SqliteDatabase &db, const QString &key, const QString &value)
{
    SqliteStatement statement(db, u"INSERT INTO setting(key, value) VALUES(?1, ?2) "
                                  u"ON CONFLICT(key) DO UPDATE SET value = ?2"_s);
    statement.bind(1, key);
    statement.bind(2, value);
    statement.step();
}

} // namespace

int UserSettings::readingSize() const
{
    bool isNumber = false;
    const int percent = storedValue(m_file, ReadingSizeKey).toInt(&isNumber);
    return isNumber ? std::clamp(percent, MinReadingSize, MaxReadingSize) : MinReadingSize;
}

void UserSettings::setReadingSize(int percent)
{
    percent = std::clamp(percent, MinReadingSize, MaxReadingSize);
    if (percent == readingSize())
        return;
    m_file.write(u"保存阅读字号"_s,
                 [&](const SqliteDatabase &db) { store(db, ReadingSizeKey, QString::number(percent)); });
}

bool UserSettings::keepHistory() const
{
    return storedValue(m_file, KeepHistoryKey) == u"1"_s;
}

void storeKeepHistory(const SqliteDatabase &db, bool keep)
{
    store(db, KeepHistoryKey, keep ? u"1"_s : u"0"_s);
}
