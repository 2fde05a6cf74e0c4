// SPDX-License-Identifier: MIT
// The user's settings kept in the user's file: the reading size and whether
// the history is kept across runs. A setting left at its default makes no
// file.
#pragma once

#include <QString>

class SqliteDatabase;
class UserFile;

// The reading areas' size, in percent of the designed one.
inline constexpr int MinReadingSize = 100;
inline constexpr int MaxReadingSize = 200;

class UserSettings
{
public:
    explicit UserSettings(UserFile &file)
        : m_file(file)
    {
    }

    // Within MinReadingSize..MaxReadingSize, whatever the file holds.
    int readingSize() const;
    // Brought within the range; writes nothing when unchanged.
    void setReadingSize(int percent);
    // Off unless the user turned it on; ViewHistory::setKept changes it.
    bool keepHistory() const;

private:
    UserFile &m_file;
};

// Within a write transaction: stores whether the history is kept.
void storeKeepHistory(const SqliteDatabase &db, bool keep);
