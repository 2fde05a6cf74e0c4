// SPDX-License-Identifier: MIT
// Helpers for placing controls as the window places them on every page:
// pixels at 96 DPI, buttons of 75 x 25 that Enter clicks, labels one line
// high, a page filled by an untitled frame.
#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

template<typename Widget>
Widget *placeControl(Widget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton *pageButton(const QString &text, QWidget *parent, int left, int top);
QLabel *pageLabel(const QString &text, QWidget *parent, int left, int top);
// A read-only box of paragraphs that the keyboard can select in and that Tab
// leaves, in the reading face of `pixelHeight`, bevelled, framed when focused.
QTextEdit *readingArea(QWidget *parent, int pixelHeight, int left, int top, int width, int height);
// Shows plain text in a reading area, its lines apart by a third of a line
// so that they are read apart.
void showSpacedText(QTextEdit *area, const QString &text);
// The page's frame: an untitled group box that fills it, made here or given.
QGroupBox *fillPageWithFrame(QWidget *page, QGroupBox *frame = nullptr);
