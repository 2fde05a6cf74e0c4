// SPDX-License-Identifier: MIT
// The grid for a screen reader: a table of the columns it shows, so that a
// reader counts and names those alone ("3 列中的第 2 列", not the hidden
// ones too). Its children are the shown columns' headers, then the cells
// row by row; each cell tells its row, its column and that column's header.
#pragma once

class QModelIndex;
class TDBGrid;

// Installs it for every TDBGrid; once is enough, more is harmless.
void installGridAccessible();

// The grid's child that is this cell, or -1 for a cell of a hidden column.
int gridAccessibleChild(const TDBGrid *grid, const QModelIndex &cell);
