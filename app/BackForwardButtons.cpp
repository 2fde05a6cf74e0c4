// SPDX-License-Identifier: MIT
#include "app/BackForwardButtons.h"

#include <QMouseEvent>
#include <QWidget>

BackForwardButtons::BackForwardButtons(QWidget *area, std::function<void(int)> move)
    : QObject(area)
    , m_move(std::move(move))
{
    area->installEventFilter(this);
    for (QWidget *widget : area->findChildren<QWidget *>())
        widget->installEventFilter(this);
}

bool BackForwardButtons::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: break;
    default: return false;
    }
    const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        m_move(button == Qt::BackButton ? -1 : 1);
    event->accept();
    return true;
}
