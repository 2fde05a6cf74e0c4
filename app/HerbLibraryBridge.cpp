// SPDX-License-Identifier: MIT
#include "app/HerbLibraryBridge.h"

#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "herbs/HerbIndex.h"
#include "platform/data/SqliteDatabase.h"

using namespace Qt::StringLiterals;

std::optional<FormulaRecord> readFormulaRecord(const SqliteDatabase &db, const QString &key, qint64 number)
{
    SqliteStatement row(db, u"SELECT %1, %2, %3, %4, %5 FROM data WHERE %6 = ?"_s.arg(
                                columnName(NameColumn), columnName(SourceColumn), columnName(CompositionColumn),
                                columnName(columnPosition(u"功用")), columnName(columnPosition(u"主治")),
                                columnName(NumberColumn)));
    row.bind(1, number);
    if (!row.step())
        return std::nullopt;
    FormulaRecord record;
    record.number = number;
    record.name = row.text(0);
    record.source = row.text(1);
    record.composition = decipherComposition(row.text(2), key.toStdString());
    record.deciphered = !record.composition.isEmpty();
    record.functions = row.text(3);
    record.indications = row.text(4);
    return record;
}

std::vector<FormulaHit> searchHits(const HerbIndex &index, const HerbQuery &query)
{
    std::vector<FormulaHit> hits;
    for (const FormulaMatch &match : index.search(query))
        hits.push_back({index.number(match.formula), index.name(match.formula), index.source(match.formula),
                        index.matchedHerbs(match, query), index.addedHerbs(match, query), match.shared,
                        match.complete});
    return hits;
}
