// SPDX-License-Identifier: MIT
#include "catalogue/FormulaSummaries.h"

#include "catalogue/CatalogueSchema.h"
#include "platform/data/SqliteDatabase.h"

using namespace Qt::StringLiterals;

namespace {

QString summaryStatement()
{
    return u"SELECT %1, %2, %3, %4 FROM data WHERE %2 = ?1"_s.arg(columnName(NumberColumn), columnName(NameColumn),
                                                                  columnName(SourceColumn), columnName(CategoryColumn));
}

} // namespace

QHash<QString, FormulaSummary> readFormulaSummaries(const SqliteDatabase &db, const QStringList &names)
{
    QHash<QString, FormulaSummary> found;
    SqliteStatement statement(db, summaryStatement());
    for (const QString &name : names) {
        if (found.contains(name))
            continue;
        statement.reset();
        statement.bind(1, name);
        if (statement.step())
            found.insert(name, {statement.integer(0), statement.text(1), statement.text(2), statement.text(3)});
    }
    return found;
}
