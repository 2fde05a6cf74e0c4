// SPDX-License-Identifier: MIT
#include "app/AnnouncementLine.h"

#include "platform/widgets/Announcer.h"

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

void AnnouncementLine::setWrapped(bool wrapped)
{
    m_wrapped = wrapped;
    setWordWrap(wrapped);
    setAlignment(wrapped ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    showFitting();
}

void AnnouncementLine::showFitting()
{
    setText(m_wrapped ? m_text : fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}
