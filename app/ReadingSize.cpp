// SPDX-License-Identifier: MIT
#include "app/ReadingSize.h"

#include "userdata/UserSettings.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr char DesignedPixels[] = "designedPixelSize";
constexpr char DesignedRowHeight[] = "designedRowHeight";

} // namespace

ReadingSize::ReadingSize(QObject *parent)
    : QObject(parent)
    , m_percent(MinReadingSize)
{
}

void ReadingSize::setPercent(int percent)
{
    m_percent = std::clamp(percent, MinReadingSize, MaxReadingSize);
    for (const QPointer<QWidget> &area : std::as_const(m_areas))
        if (area)
            apply(area);
}

void ReadingSize::addArea(QWidget *area)
{
    if (!area || m_areas.contains(area))
        return;
    m_areas.append(area);
    area->setProperty(DesignedPixels, area->font().pixelSize());
    if (auto *table = qobject_cast<QTableView *>(area))
        area->setProperty(DesignedRowHeight, table->verticalHeader()->defaultSectionSize());
    area->installEventFilter(this);
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(area))
        scrolled->viewport()->installEventFilter(this);
    apply(area);
}

void ReadingSize::apply(QWidget *area) const
{
    const auto scaled = [this](int designed) { return (designed * m_percent + 50) / 100; };
    QFont font = area->font();
    font.setPixelSize(scaled(area->property(DesignedPixels).toInt()));
    area->setFont(font);
    if (auto *table = qobject_cast<QTableView *>(area)) {
        table->verticalHeader()->setDefaultSectionSize(scaled(area->property(DesignedRowHeight).toInt()));
        if (table->wordWrap())
            table->resizeRowsToContents();
    }
}

bool ReadingSize::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
        return false;
    // A notch is 120; a touchpad turns by less, and its turns add up.
    m_wheelTurn += wheel->angleDelta().y();
    const int steps = m_wheelTurn / 120;
    m_wheelTurn %= 120;
    if (steps != 0)
        Q_EMIT wheelStep(steps);
    event->accept();
    return true;
}
