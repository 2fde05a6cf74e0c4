// SPDX-License-Identifier: MIT
// Every formula whose description was shown, newest first, a formula viewed
// again moving to the top. One object for both ways of keeping it: in the
// user's file when the user keeps the history (the setting 保留最近查看),
// otherwise in memory for the run alone, and then no file is made.
#pragma once

#include <QStringList>

class UserFile;

// The most formulas the history lists.
inline constexpr int HistoryLimit = 200;

class ViewHistory
{
public:
    explicit ViewHistory(UserFile &file)
        : m_file(file)
    {
    }

    void record(const QString &name);
    // Newest first: the run's views not in the file, then the file's.
    QStringList names() const;

    bool isKept() const;
    // On: the run's views go into the file with the setting, in their order.
    // Off: the file's history is deleted with the setting; what this run
    // shows stays in memory until it ends.
    void setKept(bool keep);

private:
    UserFile &m_file;
    // Views not in the file, newest first: all of them while the history is
    // not kept; while it is kept, those the file could not take (read-only).
    QStringList m_run;
};
