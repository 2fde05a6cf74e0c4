// SPDX-License-Identifier: MIT
#include "app/AnnouncementLine.h"

#include "platform/widgets/Announcer.h"

#include <QEvent>

#include <algorithm>

AnnouncementLine::AnnouncementLine(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void AnnouncementLine::announce(const QString &text)
{
    m_text = text;
    setToolTip(text);
    showFitting();
    setAccessibleName(spokenText(text));
    ::announce(this, text);
}

void AnnouncementLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void AnnouncementLine::setRows(int rows)
{
    m_rows = std::max(rows, 1);
    setWordWrap(m_rows > 1);
    setAlignment(m_rows > 1 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    fitRows();
    showFitting();
}

void AnnouncementLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A style or platform may give the line another font when it is
    // polished: the rows stay whole rows of the font it has.
    if (event->type() == QEvent::FontChange)
        fitRows();
}

void AnnouncementLine::fitRows()
{
    // Whole rows only: a row cut across would be read as text cut off.
    if (m_rows > 1)
        resize(width(), fontMetrics().lineSpacing() * m_rows);
}

void AnnouncementLine::showFitting()
{
    setText(m_rows > 1 ? m_text : fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}
