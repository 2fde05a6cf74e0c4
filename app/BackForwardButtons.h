// SPDX-License-Identifier: MIT
// The mouse's back and forward buttons over an area and everything in it:
// each press moves through the history, and no control in the area sees
// those buttons (a grid would take the press as a click on its cell).
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class BackForwardButtons : public QObject
{
public:
    // `move` hears -1 for back and +1 for forward. Watches the area's
    // widgets as they are now.
    BackForwardButtons(QWidget *area, std::function<void(int)> move);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(int)> m_move;
};
