// SPDX-License-Identifier: MIT
// A one-line edit box that reports clicks, double-clicks and receiving the
// focus.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void entered();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
