// SPDX-License-Identifier: MIT
#include "app/ResultTable.h"

#include <QHeaderView>

ResultTable::ResultTable(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the table
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

void ResultTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The table view's own override only reports the focus; the item
    // view's does the rest.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
}
