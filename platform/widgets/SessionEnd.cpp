// SPDX-License-Identifier: MIT
#include "platform/widgets/SessionEnd.h"

#include <QApplication>
#include <QTimer>

void SessionEndWatcher::SetWindow(QWidget *window)
{
    m_window = window;
    if (m_requested)
        QTimer::singleShot(0, this, &SessionEndWatcher::CloseWindow);
}

void SessionEndWatcher::CloseWindow()
{
    m_requested = true;
    if (!m_window)
        return; // SetWindow closes it
    if (QWidget *box = QApplication::activeModalWidget(); box && box != m_window) {
        // The handler that opened the box goes on once it has returned; the
        // window closes after that, from the event loop.
        box->close();
        QTimer::singleShot(0, this, &SessionEndWatcher::CloseWindow);
        return;
    }
    if (m_window->isVisible())
        m_window->close();
}

void SessionEndWatcher::CloseWindowNow()
{
    m_requested = true;
    for (int boxes = 0; boxes < 16; ++boxes) {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box == m_window)
            break;
        box->close();
    }
    if (m_window && m_window->isVisible())
        m_window->close();
}
