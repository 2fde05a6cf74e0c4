// SPDX-License-Identifier: MIT
// A one-line result or status that a screen reader speaks when it changes,
// without the focus moving: the query's summary, the comparison's. It shows
// as much of the text as fits, the whole in its tip.
//
// How it is spoken: Qt 6.4 has no announcement event (that comes with 6.8),
// and a reader ignores a label's name change. The line is exposed as a
// notification, and each new text is reported as the notification shown
// anew; a reader speaks a notification that appears, wherever the focus is.
#pragma once

#include <QLabel>

class AnnouncementLine : public QLabel
{
    Q_OBJECT

public:
    explicit AnnouncementLine(QWidget *parent = nullptr);

    // The whole text, as spoken.
    QString announcement() const { return m_text; }
    // Shows the text and has it spoken.
    void announce(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFitting();

    QString m_text;
};
