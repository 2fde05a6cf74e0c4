// SPDX-License-Identifier: MIT
// A one-line result or status that a screen reader speaks when it changes,
// without the focus moving: the query's summary, the comparison's. A line
// of one row shows as much of the text as fits, the whole in its tip; a
// wrapped one breaks the text over its rows and cuts nothing off with an
// ellipsis (its speaker puts first what must be seen).
//
// It is spoken through the window's announcer (platform/widgets/Announcer.h);
// the line itself is named by the whole text, for a reader's review.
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
    // Breaks the text over this many whole rows instead of eliding it (1:
    // one row, elided); the height follows the font, whenever it changes.
    void setRows(int rows);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showFitting();

    QString m_text;
    void fitRows();

    int m_rows = 1;
};
