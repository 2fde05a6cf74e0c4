// SPDX-License-Identifier: MIT
// What a test does to the window: wait out a double click, find the grid's
// cell editor, search and read the names the grid lists, type any text,
// show a page from the keyboard, read a table's row as a screen reader does.
#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;
class TForm1;

// Waits until a click can no longer make a double click with the last one.
void waitOutDoubleClick();

// The grid's open cell editor, or null.
QLineEdit *cellEditor(TForm1 &form);

// The names that the grid lists, in order.
QStringList listedNames(TForm1 &form);

// Types the keyword into the keyword box and clicks 搜索; returns the names
// listed afterwards.
QStringList searchFor(TForm1 &form, const QString &keyword);

// Types text as key presses, one character a key (QTest's typing takes
// Latin-1 only); a character beyond the BMP is one key of two units.
void typeText(QWidget *widget, const QString &text);

// Shows a page as a keyboard user does: the tab strip focused, Right or
// Left until the page is current.
void showTab(TForm1 &form, int index);

// A row of a table as a screen reader reads it, cell by cell: "header: text"
// ("(no header)" where a cell has none, and the reading stops there).
QStringList cellsRead(QWidget *table, int row);
