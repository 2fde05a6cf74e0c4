// SPDX-License-Identifier: MIT
#include "app/ResultTable.h"

#include <QAccessible>
#include <QHeaderView>
#include <QTimer>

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

void ResultTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // After the toolkit has told the table itself as the focus.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            tellCurrentCell();
    });
}

void ResultTable::tellCurrentCell()
{
    const QModelIndex current = currentIndex();
    QAccessibleInterface *table = QAccessible::isActive() ? QAccessible::queryAccessibleInterface(this) : nullptr;
    if (!current.isValid() || !table || !table->tableInterface())
        return;
    QAccessibleInterface *cell = table->tableInterface()->cellAt(current.row(), current.column());
    const int child = cell ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}
