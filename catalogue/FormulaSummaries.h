// SPDX-License-Identifier: MIT
// A formula's 编号, 方名, 出处 and 分类 found by its 方名, for the lists of
// what the user keeps (favourites and history are kept by 方名, which stays
// the same across catalogue versions while 编号 may not).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class SqliteDatabase;

struct FormulaSummary
{
    qint64 number = 0; // 编号
    QString name;      // 方名
    QString source;    // 出处
    QString category;  // 分类
};

// Those of `names` that the catalogue holds, by 方名. Throws DatabaseError.
QHash<QString, FormulaSummary> readFormulaSummaries(const SqliteDatabase &db, const QStringList &names);
