// SPDX-License-Identifier: MIT
#include "platform/widgets/GridAccessible.h"

#include "platform/widgets/DBGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The shown columns, by position among them; and back.
QList<int> shownColumns(const TDBGrid *grid)
{
    QList<int> columns;
    const int count = grid->model() ? grid->model()->columnCount() : 0;
    for (int column = 0; column < count; ++column)
        if (!grid->isColumnHidden(column))
            columns << column;
    return columns;
}

// The child at a cell (row -1: its column's header); -1 in a hidden column.
int childPosition(const TDBGrid *grid, int row, int column)
{
    const QList<int> columns = shownColumns(grid);
    const qsizetype position = columns.indexOf(column);
    return position < 0 ? -1 : int((row + 1) * columns.size() + position);
}

int gridRowCount(const TDBGrid *grid)
{
    return grid->model() ? grid->model()->rowCount() : 0;
}

// A cell, or with row -1 a column's header.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridCellAccessible(TDBGrid *grid, int row, int column)
        : m_grid(grid)
        , m_row(row)
        , m_column(column)
    {
    }

    bool isValid() const override
    {
        return m_grid && m_grid->model() && m_row < gridRowCount(m_grid) && m_column < m_grid->model()->columnCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        if (m_row < 0)
            return m_grid->model()->headerData(m_column, Qt::Horizontal).toString();
        return m_grid->model()->index(m_row, m_column).data().toString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView *header = m_grid->horizontalHeader();
            const QRect local(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                              header->height());
            return QRect(header->viewport()->mapToGlobal(local.topLeft()), local.size());
        }
        const QRect local = m_grid->visualRect(m_grid->model()->index(m_row, m_column));
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = m_grid->isColumnHidden(m_column);
        state.offscreen = !m_grid->viewport()->rect().intersects(m_grid->visualRect(index()));
        if (m_row < 0)
            return state;
        state.focusable = true;
        state.selectable = true;
        state.selected = m_grid->selectionModel() && m_grid->selectionModel()->isSelected(index());
        state.focused = m_grid->hasFocus() && m_grid->KeyboardCell() == index();
        state.editable = bool(index().flags() & Qt::ItemIsEditable);
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && m_row >= 0
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_grid ? int(shownColumns(m_grid).indexOf(m_column)) : -1; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    QModelIndex index() const { return m_row < 0 ? QModelIndex() : m_grid->model()->index(m_row, m_column); }

    QPointer<TDBGrid> m_grid;
    int m_row;
    int m_column;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(TDBGrid *grid)
        : QAccessibleWidget(grid, QAccessible::Table)
    {
    }
    ~GridAccessible() override { forgetCells(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Children: the shown columns' headers, then the cells row by row.
    int childCount() const override { return (gridRowCount(grid()) + 1) * int(shownColumns(grid()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<int> columns = shownColumns(grid());
        if (index < 0 || columns.isEmpty() || index >= childCount())
            return nullptr;
        return cell(int(index / columns.size()) - 1, columns[index % columns.size()]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) != child)
                continue;
            const auto *found = static_cast<const GridCellAccessible *>(child);
            return childPosition(grid(), found->row(), found->column());
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cell(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = grid()->KeyboardCell();
        if (!grid()->hasFocus() || !current.isValid())
            return nullptr;
        return cell(current.row(), current.column());
    }

    // ---- Table --------------------------------------------------------
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const QList<int> columns = shownColumns(grid());
        if (row < 0 || row >= gridRowCount(grid()) || column < 0 || column >= columns.size())
            return nullptr;
        return cell(row, columns[column]);
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        if (!grid()->selectionModel())
            return cells;
        for (const QModelIndex &index : grid()->selectionModel()->selectedIndexes())
            if (!grid()->isColumnHidden(index.column()))
                cells << cell(index.row(), index.column());
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const QList<int> columns = shownColumns(grid());
        return column >= 0 && column < columns.size()
                   ? grid()->model()->headerData(columns[column], Qt::Horizontal).toString()
                   : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return int(shownColumns(grid()).size()); }
    int rowCount() const override { return gridRowCount(grid()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

    QAccessibleInterface *cell(int row, int column) const
    {
        const qint64 key = (qint64(row + 1) << 32) | quint32(column);
        if (const auto found = m_cells.constFind(key); found != m_cells.cend())
            return QAccessible::accessibleInterface(found.value());
        const QAccessible::Id id =
            QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), row, column));
        m_cells.insert(key, id);
        return QAccessible::accessibleInterface(id);
    }

private:
    TDBGrid *grid() const { return static_cast<TDBGrid *>(widget()); }
    void forgetCells()
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    mutable QHash<qint64, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    if (!m_grid)
        return {};
    auto *table = static_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(m_grid.data()));
    return {table->cell(-1, m_column)};
}

QAccessibleInterface *gridAccessible(const QString &key, QObject *object)
{
    if (key == u"TDBGrid"_s && object && object->isWidgetType())
        return new GridAccessible(static_cast<TDBGrid *>(object));
    return nullptr;
}

} // namespace

void installGridAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(gridAccessible); });
}

int gridAccessibleChild(const TDBGrid *grid, const QModelIndex &cell)
{
    return cell.isValid() ? childPosition(grid, cell.row(), cell.column()) : -1;
}
