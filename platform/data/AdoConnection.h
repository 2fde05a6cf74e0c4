// SPDX-License-Identifier: MIT
// The database connection of the window: a connection string naming the
// file ("Data Source=..."), connected on demand, closing its queries with it.
#pragma once

#include "platform/data/SqliteDatabase.h"

#include <QObject>

#include <memory>

class TADOConnection : public QObject
{
    Q_OBJECT

public:
    explicit TADOConnection(QObject *parent = nullptr);
    // Closes first, so that no query's statement outlives the database.
    ~TADOConnection() override;

    QString ConnectionString() const { return m_connectionString; }
    // Takes effect at the next connect.
    void SetConnectionString(const QString &text) { m_connectionString = text; }

    bool Connected() const { return bool(m_db); }
    // Connects to the file named by "Data Source" in the connection string.
    void Open();
    // Closes the open queries, then the connection.
    void Close();

    SqliteDatabase &Database();

    // The value of one property of a "key=value;key=value" string.
    static QString ConnectionProperty(const QString &connectionString, const QString &key);

Q_SIGNALS:
    void closing();

private:
    QString m_connectionString;
    std::unique_ptr<SqliteDatabase> m_db;
};
