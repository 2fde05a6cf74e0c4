// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueSchema.h"

#include "platform/data/SqliteDatabase.h"
#include "platform/data/UnicodeTextRules.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QStringList catalogueSchemaStatements()
{
    // 编号 is the rowid itself (INTEGER PRIMARY KEY): numbered by the
    // database on insert, never null, and AUTOINCREMENT keeps numbers of
    // deleted rows from coming back. The database stores text as UTF-16, so
    // a text's length in bytes is twice its length in UTF-16 code units, the
    // unit in which the limits are counted.
    QStringList columns;
    for (const ColumnSpec &column : DataColumns) {
        const QString name = QString::fromUtf16(column.name);
        switch (column.kind) {
        case ColumnKind::AutoNumber: columns << name + u" INTEGER PRIMARY KEY AUTOINCREMENT"_s; break;
        case ColumnKind::Text:
            columns << u"%1 TEXT(%2) COLLATE %3 CONSTRAINT \"%1不超过%2字\" CHECK (length(CAST(%1 AS BLOB)) <= %4)"_s
                           .arg(name, QString::number(column.maxLength), QLatin1StringView(UnicodeNoCaseCollation),
                                QString::number(column.maxLength * 2));
            break;
        case ColumnKind::Memo:
            columns << u"%1 LONGTEXT COLLATE %2"_s.arg(name, QLatin1StringView(UnicodeNoCaseCollation));
            break;
        }
    }
    return {
        u"CREATE TABLE data (\n  "_s + columns.join(u",\n  "_s) + u"\n)"_s,
        u"CREATE INDEX ID ON data (编号)"_s,
        u"CREATE UNIQUE INDEX 方名 ON data (方名)"_s,
    };
}

void createCatalogueSchema(SqliteDatabase &db)
{
    db.exec(u"PRAGMA encoding = 'UTF-16le'"_s);
    for (const QString &statement : catalogueSchemaStatements())
        db.exec(statement);
}
