// SPDX-License-Identifier: MIT
// The data-bound grid: a table view over the data source's open result,
// with the default behaviour of a database grid: titles, an indicator column,
// single-cell selection, Tab between cells, in-place editing that posts to
// the working copy, Ctrl+Delete with a confirmation. Every event reaching the
// grid passes through its replaceable window procedure.
#pragma once

#include <QTableView>

#include <functional>

class DataSetModel;
class TDataSource;
class TDBGrid;

// One event on its way to the grid: for the grid itself or for its viewport
// (where mouse and wheel input arrives). Result is what the event handler
// returns.
struct TMessage
{
    QEvent *event = nullptr;
    bool toViewport = false;
    bool result = false;
};

// A window procedure bound to its object.
using TWndMethod = std::function<void(TMessage &)>;

// A column of the grid by position: the grid keeps no column definitions of
// its own, so its settings last until the data set is next opened.
class TColumn
{
public:
    TColumn(TDBGrid *grid, int index)
        : m_grid(grid)
        , m_index(index)
    {
    }
    QString Title() const;
    bool Visible() const;
    void SetVisible(bool visible);
    int Width() const;
    void SetWidth(int width);

private:
    TDBGrid *m_grid;
    int m_index;
};

class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *parent = nullptr);

    void SetDataSource(TDataSource *source);
    TDataSource *DataSource() const { return m_source; }

    int ColumnCount() const;
    TColumn Columns(int index) { return TColumn(this, index); }
    // The default width of a column: its field's display width in digits of
    // the cell font, at least as wide as its title.
    int DefaultColumnWidth(int index) const;

    // The current cell as the keys take it: one in a hidden column (where a
    // reopened result leaves it) counts as its row's first shown cell.
    QModelIndex KeyboardCell() const;

    // The window procedure; initially DefaultWndProc.
    TWndMethod WindowProc;
    void DefaultWndProc(TMessage &message);

Q_SIGNALS:
    // A press and release of the left button on a data cell that was not
    // already the current cell, or Ctrl+Enter on the current cell.
    void CellClick(int column);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void layOutDefaultColumns();
    void followCurrentRecord(int row);
    bool pressOnCurrentCell(QMouseEvent *event);
    bool describeKey(QKeyEvent *event);
    void leaveHiddenColumn();
    bool dispatch(QEvent *event, bool toViewport);
    void tellCurrentCell();

    TDataSource *m_source = nullptr;
    DataSetModel *m_model = nullptr;
    QPersistentModelIndex m_pressedCell;
    bool m_syncing = false;
    bool m_inWheel = false; // a wheel event is on its way through the window procedure
};
