// SPDX-License-Identifier: MIT
// The catalogue's statements and the status texts of the listing and the
// search.
#pragma once

#include <QString>

// Every row, the listing's columns (编号 to 文献).
QString listingStatement();
// Every row and column.
QString allRecordsStatement();
// Rows whose name, actions or indications contain the keyword; the LIKE
// pattern is bound to ":pattern", never written into the statement.
QString searchStatement();
QString searchPattern(const QString &keyword);

// How many rows there are.
QString rowCountStatement();
// Every row's 编号, 方名, 出处 and stored 组成, in 编号 order.
QString formulaRowsStatement();
// The 编号, 方名, 出处, stored 组成, 功用, 主治 and 用法 of the row whose 编号 is
// bound to ":number".
QString formulaRecordStatement();

QString listingStatusText(int count);
QString searchStatusText(const QString &keyword, int count);
