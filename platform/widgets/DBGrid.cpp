// SPDX-License-Identifier: MIT
#include "platform/widgets/DBGrid.h"

#include "platform/data/AdoQuery.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DataSetModel.h"
#include "platform/widgets/DataSource.h"
#include "platform/widgets/GridAccessible.h"
#include "platform/widgets/MessageBox.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The record-indicator column: a triangle marks the current record. It is
// drawn, not written, so that no font has to be searched for the glyph.
class IndicatorHeader : public QHeaderView
{
public:
    IndicatorHeader(QWidget *parent)
        : QHeaderView(Qt::Vertical, parent)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (!model() || !model()->headerData(logicalIndex, Qt::Vertical, DataSetModel::CurrentRecordRole).toBool())
            return;
        const QPointF centre = QRectF(rect).center();
        const qreal size = std::min<qreal>(rect.width(), rect.height()) * 0.3;
        const QPointF triangle[] = {centre + QPointF(-size * 0.6, -size), centre + QPointF(-size * 0.6, size),
                                    centre + QPointF(size * 0.9, 0)};
        painter->save();
        painter->setClipRect(rect); // the section's own painting leaves no clip to draw in
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(triangle, 3);
        painter->restore();
    }
};

} // namespace

QString TColumn::Title() const
{
    return m_grid->model() ? m_grid->model()->headerData(m_index, Qt::Horizontal).toString() : QString();
}

bool TColumn::Visible() const
{
    return !m_grid->isColumnHidden(m_index);
}

void TColumn::SetVisible(bool visible)
{
    m_grid->setColumnHidden(m_index, !visible);
}

int TColumn::Width() const
{
    return m_grid->columnWidth(m_index);
}

void TColumn::SetWidth(int width)
{
    m_grid->setColumnWidth(m_index, width);
}

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent)
{
    installGridAccessible();
    WindowProc = [this](TMessage &message) { DefaultWndProc(message); };
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSortingEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setVerticalHeader(new IndicatorHeader(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionsClickable(false);
    // The scroll bars are part of the grid: the wheel over them goes through
    // the window procedure like the wheel over the cells.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

void TDBGrid::SetDataSource(TDataSource *source)
{
    m_source = source;
    m_model = new DataSetModel(source->DataSet, this);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::layOutDefaultColumns);
    connect(source->DataSet, &TADOQuery::currentChanged, this, &TDBGrid::followCurrentRecord);
}

int TDBGrid::ColumnCount() const
{
    return m_model ? m_model->columnCount() : 0;
}

int TDBGrid::DefaultColumnWidth(int index) const
{
    const TADOQuery *query = m_source->DataSet;
    const int digits = std::min(query->Field(index).displayWidth(), 40);
    const int byField = digits * fontMetrics().horizontalAdvance(u'0') + 6;
    const QString title = query->Field(index).name;
    const int byTitle = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 12;
    return std::max(byField, byTitle);
}

void TDBGrid::layOutDefaultColumns()
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(14);
    for (int i = 0; i < ColumnCount(); ++i) {
        setColumnHidden(i, false);
        setColumnWidth(i, DefaultColumnWidth(i));
    }
    followCurrentRecord(m_source->DataSet->Active() ? m_source->DataSet->RecNo() : -1);
}

void TDBGrid::followCurrentRecord(int row)
{
    if (m_syncing || !m_model || row < 0)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < ColumnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex target = m_model->index(row, column);
    if (target == currentIndex())
        return;
    m_syncing = true;
    setCurrentIndex(target);
    m_syncing = false;
}

QModelIndex TDBGrid::KeyboardCell() const
{
    const QModelIndex current = currentIndex();
    if (!m_model || !current.isValid() || !isColumnHidden(current.column()))
        return current;
    int column = 0;
    while (column < ColumnCount() && isColumnHidden(column))
        ++column;
    return column == ColumnCount() ? QModelIndex() : m_model->index(current.row(), column);
}

void TDBGrid::leaveHiddenColumn()
{
    // From a hidden column the arrow keys would not move: the first key goes
    // from the first shown column of the row instead. A click keeps its
    // meaning.
    const QModelIndex cell = KeyboardCell();
    if (!cell.isValid() || cell == currentIndex())
        return;
    m_syncing = true;
    setCurrentIndex(cell);
    m_syncing = false;
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The table view would tell a screen reader of every new current cell as
    // the focus, also while the focus is elsewhere (after a search from the
    // keyword box, say), and by the toolkit's numbering of the cells: the
    // grid tells it itself, by its own, and only when it has the focus.
    QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
    if (hasFocus())
        tellCurrentCell();
    if (m_syncing || !current.isValid() || !m_source || !m_source->DataSet->Active())
        return;
    m_syncing = true;
    m_source->DataSet->SetRecNo(current.row());
    m_syncing = false;
}

void TDBGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // The table view's selection events number the cells as the toolkit
    // does, not as the grid's accessible table (only the shown columns).
    QAbstractItemView::selectionChanged(selected, deselected); // NOLINT(bugprone-parent-virtual-call)
}

void TDBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Entering the grid a reader hears the grid, then where in it the user
    // is: the current cell, once the grid itself was told as the focus.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            tellCurrentCell();
    });
}

void TDBGrid::tellCurrentCell()
{
    const int child = gridAccessibleChild(this, KeyboardCell());
    if (child < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

void TDBGrid::DefaultWndProc(TMessage &message)
{
    message.result = message.toViewport ? QTableView::viewportEvent(message.event) : QTableView::event(message.event);
}

bool TDBGrid::dispatch(QEvent *event, bool toViewport)
{
    TMessage message{event, toViewport, false};
    const QScopedValueRollback inWheel(m_inWheel, m_inWheel || event->type() == QEvent::Wheel);
    try {
        WindowProc(message);
    } catch (...) {
        HandleException(std::current_exception());
        event->accept();
        return true;
    }
    return message.result;
}

bool TDBGrid::event(QEvent *event)
{
    return dispatch(event, false);
}

bool TDBGrid::viewportEvent(QEvent *event)
{
    return dispatch(event, true);
}

bool TDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only a wheel turned over a scroll bar: the grid's own scrolling sends
    // the wheel it handles on to its scroll bar.
    if (event->type() == QEvent::Wheel && !m_inWheel
        && (watched == verticalScrollBar() || watched == horizontalScrollBar()))
        return dispatch(event, true);
    return QTableView::eventFilter(watched, event);
}

bool TDBGrid::pressOnCurrentCell(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid() || cell != currentIndex())
        return false;
    // A press on the current cell opens its editor and is not a cell click.
    m_pressedCell = QPersistentModelIndex();
    if (cell.flags() & Qt::ItemIsEditable)
        edit(cell, QAbstractItemView::AllEditTriggers, event);
    event->accept();
    return true;
}

void TDBGrid::mousePressEvent(QMouseEvent *event)
{
    if (pressOnCurrentCell(event))
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    m_pressedCell = event->button() == Qt::LeftButton ? QPersistentModelIndex(cell) : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (pressOnCurrentCell(event))
        return;
    mousePressEvent(event);
}

void TDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const QPersistentModelIndex pressed = m_pressedCell;
    m_pressedCell = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && pressed.isValid())
        Q_EMIT CellClick(pressed.column());
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    TADOQuery *query = m_source ? m_source->DataSet : nullptr;
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & Qt::ControlModifier)) {
        // Tab moves between cells; Ctrl+Tab is how the focus leaves the grid.
        event->accept();
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && query && query->Active()
        && query->RecNo() >= 0) {
        event->accept();
        if (ShowQuestion(u"Delete record?"_s) == TModalResult::Ok)
            query->DeleteRecord(query->RecNo());
        return;
    }
    if (describeKey(event))
        return;
    leaveHiddenColumn();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // The grid uses Enter itself: it opens the current cell's editor.
        event->accept();
        if (currentIndex().isValid() && (currentIndex().flags() & Qt::ItemIsEditable))
            edit(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TDBGrid::describeKey(QKeyEvent *event)
{
    // Ctrl+Enter reports the current cell as clicked, as the keyboard's way
    // to what a click on a cell does; Enter itself opens the cell's editor.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || state() == EditingState)
        return false;
    event->accept();
    if (currentIndex().isValid())
        Q_EMIT CellClick(currentIndex().column());
    return true;
}

bool TDBGrid::focusNextPrevChild(bool next)
{
    // Tab moves between cells and never leaves the grid.
    if (!currentIndex().isValid())
        return QTableView::focusNextPrevChild(next);
    const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (target.isValid() && target != currentIndex())
        setCurrentIndex(target);
    return true;
}
