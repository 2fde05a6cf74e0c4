// SPDX-License-Identifier: MIT
#include "platform/data/AdoConnection.h"

#include <QStringList>

using namespace Qt::StringLiterals;

TADOConnection::TADOConnection(QObject *parent)
    : QObject(parent)
{
}

TADOConnection::~TADOConnection()
{
    // The queries' statements go before the database they were prepared on.
    Close();
}

QString TADOConnection::ConnectionProperty(const QString &connectionString, const QString &key)
{
    const QStringList parts = connectionString.split(u';');
    for (const QString &part : parts) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals > 0 && part.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1).trimmed();
    }
    return {};
}

void TADOConnection::Open()
{
    if (m_db)
        return;
    const QString file = ConnectionProperty(m_connectionString, u"Data Source"_s);
    if (file.isEmpty())
        throw DatabaseError(u"连接字符串未指定数据源"_s);
    m_db = std::make_unique<SqliteDatabase>(file, SqliteDatabase::Mode::ReadWrite);
}

void TADOConnection::Close()
{
    if (!m_db)
        return;
    Q_EMIT closing();
    m_db.reset();
}

SqliteDatabase &TADOConnection::Database()
{
    if (!m_db)
        throw DatabaseError(u"数据库未连接"_s);
    return *m_db;
}
