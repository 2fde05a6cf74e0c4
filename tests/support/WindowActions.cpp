// SPDX-License-Identifier: MIT
#include "tests/support/WindowActions.h"

#include "app/Unit1.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Edit.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

void waitOutDoubleClick()
{
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
}

QLineEdit *cellEditor(TForm1 &form)
{
    return form.DBGrid1->viewport()->findChild<QLineEdit *>();
}

QStringList listedNames(TForm1 &form)
{
    QStringList names;
    QAbstractItemModel *model = form.DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

QStringList searchFor(TForm1 &form, const QString &keyword)
{
    form.searchkeyword->setText(keyword);
    QTest::mouseClick(form.Button_Search, Qt::LeftButton);
    return listedNames(form);
}

void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void showTab(TForm1 &form, int index)
{
    QTabBar *strip = form.PageControl1->tabBar();
    strip->setFocus();
    while (form.PageControl1->currentIndex() != index)
        QTest::keyClick(strip, form.PageControl1->currentIndex() < index ? Qt::Key_Right : Qt::Key_Left);
}

QStringList cellsRead(QWidget *table, int row)
{
    QAccessibleTableInterface *accessible = QAccessible::queryAccessibleInterface(table)->tableInterface();
    QStringList read;
    for (int column = 0; column < accessible->columnCount(); ++column) {
        QAccessibleInterface *cell = accessible->cellAt(row, column);
        QAccessibleTableCellInterface *asCell = cell ? cell->tableCellInterface() : nullptr;
        const QList<QAccessibleInterface *> headers =
            asCell ? asCell->columnHeaderCells() : QList<QAccessibleInterface *>();
        // Qt makes the header cells anew and leaves them to the caller: handed
        // to its cache, they are freed with the rest (as a screen reader's are).
        for (QAccessibleInterface *header : headers)
            QAccessible::uniqueId(header);
        if (headers.isEmpty())
            return read << u"(no header)"_s;
        read << headers.front()->text(QAccessible::Name) + u": "_s + cell->text(QAccessible::Name);
    }
    return read;
}
