// SPDX-License-Identifier: MIT
#include "platform/widgets/Edit.h"

#include <QMouseEvent>

TEdit::TEdit(QWidget *parent)
    : TEdit(QString(), parent)
{
}

TEdit::TEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
    , m_lastText(text)
{
    connect(this, &QLineEdit::textChanged, this, &TEdit::countChange);
}

void TEdit::countChange(const QString &text)
{
    // A change can at most have removed the whole text before and inserted
    // the whole text after (a paste over all of it leaves the text the same
    // and still adds a step for every character).
    m_historyChars += m_lastText.size() + text.size();
    m_lastText = text;
}

void TEdit::boundUndoHistory()
{
    if (m_historyChars <= UndoHistoryBound)
        return;
    m_historyChars = 0;
    // Setting the same text drops the history (and changes nothing else the
    // user sees once the cursor and selection are put back).
    const int cursor = cursorPosition();
    const int selectionFrom = selectionStart();
    const int selectionLength = selectedText().size();
    const bool cursorAtStart = selectionFrom >= 0 && cursor == selectionFrom;
    const bool modified = isModified();
    setText(text());
    if (selectionFrom >= 0 && selectionLength > 0) {
        if (cursorAtStart)
            setSelection(selectionFrom + selectionLength, -selectionLength);
        else
            setSelection(selectionFrom, selectionLength);
    } else {
        setCursorPosition(cursor);
    }
    setModified(modified);
}

bool TEdit::event(QEvent *event)
{
    // Every way of changing the text by hand (keys, the context menu, a drop,
    // input methods) comes through here; the history is bounded once the
    // input is over.
    const bool result = QLineEdit::event(event);
    boundUndoHistory();
    return result;
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT entered();
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}
