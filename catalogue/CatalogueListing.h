// The catalogue's statements, the grid's two column layouts and the status
// texts of the listing and the search.
#pragma once

#include <QString>

class TADOQuery;
class TDBGrid;

// Every row, fields 0 to 14.
QString ListingStatement();
// Every row and column.
QString AllRecordsStatement();
// Rows whose name, actions or indications contain the keyword; the LIKE
// pattern is bound to ":pattern", never written into the statement.
QString SearchStatement();
QString SearchPattern(const QString &keyword);

// Closes the query and makes the statement exactly this one line.
void SetStatement(TADOQuery &query, const QString &statement);

// Name 150, source 200, category 200; everything else hidden.
void ApplyListingLayout(TDBGrid &grid);
// Number and source hidden, name 300, the rest at their default widths.
void ApplySearchLayout(TDBGrid &grid);

QString ListingStatusText(int count);
QString SearchStatusText(const QString &keyword, int count);
