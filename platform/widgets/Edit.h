// SPDX-License-Identifier: MIT
// A one-line edit box that reports clicks, double-clicks and receiving the
// focus, and whose undo history stays bounded: the toolkit keeps one undo
// step per character inserted or removed, so that pasting large texts over
// one another would grow it without end. Once the changes it may hold pass
// a bound, the history is dropped after the input that made them.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);
    explicit TEdit(const QString &text, QWidget *parent = nullptr);

    // Characters inserted and removed (counted at most: the text before and
    // after each change) that the undo history may hold before it is dropped.
    static constexpr qsizetype UndoHistoryBound = qsizetype(1) << 16;

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void entered();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void countChange(const QString &text);
    void boundUndoHistory();

    QString m_lastText;
    qsizetype m_historyChars = 0;
};
