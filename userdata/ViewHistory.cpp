// SPDX-License-Identifier: MIT
#include "userdata/ViewHistory.h"

#include "platform/data/SqliteDatabase.h"
#include "userdata/UserFile.h"
#include "userdata/UserSettings.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

QStringList storedNames(UserFile &file)
{
    QStringList names;
    if (const SqliteDatabase *db = file.reader()) {
        SqliteStatement statement(*db, u"SELECT name FROM history ORDER BY turn DESC"_s);
        while (statement.step())
            names.append(statement.text(0));
    }
    return names;
}

void store(const SqliteDatabase &db, const QString &name)
{
    SqliteStatement statement(
        db, u"INSERT INTO history(name, viewed_at, turn) "
            u"VALUES(?1, ?2, (SELECT coalesce(max(turn), 0) + 1 FROM history)) "
            u"ON CONFLICT(name) DO UPDATE SET viewed_at = excluded.viewed_at, turn = excluded.turn"_s);
    statement.bind(1, name);
    statement.bind(2, QDateTime::currentSecsSinceEpoch());
    statement.step();
}

void trim(const SqliteDatabase &db)
{
    SqliteStatement statement(db, u"DELETE FROM history WHERE turn <= (SELECT turn FROM history "
                                  u"ORDER BY turn DESC LIMIT 1 OFFSET ?)"_s);
    statement.bind(1, qint64(HistoryLimit));
    statement.step();
}

} // namespace

void ViewHistory::record(const QString &name)
{
    if (isKept() && !m_file.isReadOnly()) {
        m_file.write(u"记录最近查看"_s, [&](const SqliteDatabase &db) {
            store(db, name);
            trim(db);
        });
        return;
    }
    m_run.removeAll(name);
    m_run.prepend(name);
    if (m_run.size() > HistoryLimit)
        m_run.resize(HistoryLimit);
}

QStringList ViewHistory::names() const
{
    QStringList names = m_run;
    if (isKept())
        for (const QString &name : storedNames(m_file))
            if (!m_run.contains(name))
                names.append(name);
    if (names.size() > HistoryLimit)
        names.resize(HistoryLimit);
    return names;
}

bool ViewHistory::isKept() const
{
    return UserSettings(m_file).keepHistory();
}

void ViewHistory::setKept(bool keep)
{
    if (keep == isKept())
        return;
    const QStringList shown = names();
    m_file.write(u"保存“保留最近查看”设置"_s, [&](const SqliteDatabase &db) {
        storeKeepHistory(db, keep);
        if (!keep) {
            SqliteStatement(db, u"DELETE FROM history"_s).step();
            return;
        }
        for (auto name = m_run.crbegin(); name != m_run.crend(); ++name)
            store(db, *name);
        trim(db);
    });
    m_run = keep ? QStringList() : shown;
}
