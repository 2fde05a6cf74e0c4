// SPDX-License-Identifier: MIT
// A read-only table of results over an item model, read by a screen reader
// cell by cell, each cell with its column's header. Refilled or moved to
// another row while the keyboard is elsewhere, it says nothing: Qt 6.4's
// table view reports every new current cell as the focus, which takes a
// reader away from the control the user is in. Entered, it tells the
// reader the table, then the current cell: where in it the user is.
#pragma once

#include <QTableView>

class ResultTable : public QTableView
{
    Q_OBJECT

public:
    explicit ResultTable(QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void tellCurrentCell();
};
