// SPDX-License-Identifier: MIT
// The size of the reading areas (the description, the check, the
// comparison, the note), from MinReadingSize to MaxReadingSize percent of
// their designed faces. The areas keep their places and sizes and scroll;
// Ctrl and the wheel over one of them asks for a step larger or smaller.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ReadingSize : public QObject
{
    Q_OBJECT

public:
    // Percent a key press or a notch of the wheel changes it by.
    static constexpr int Step = 10;

    explicit ReadingSize(QObject *parent = nullptr);

    int percent() const { return m_percent; }
    // Brought within the range and applied to every area.
    void setPercent(int percent);
    // An area at the size now; its face as it is now is its designed one.
    // Adding one twice changes nothing.
    void addArea(QWidget *area);

Q_SIGNALS:
    // Ctrl and the wheel over an area: +1 a step larger, -1 smaller.
    void wheelStep(int steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(QWidget *area) const;

    int m_percent;
    int m_wheelTurn = 0;
    QList<QPointer<QWidget>> m_areas;
};
