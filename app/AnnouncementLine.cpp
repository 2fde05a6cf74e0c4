// SPDX-License-Identifier: MIT
#include "app/AnnouncementLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace Qt::StringLiterals;

namespace {

class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(AnnouncementLine *line)
        : QAccessibleWidget(line, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const AnnouncementLine *>(widget())->announcement();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *accessibleAnnouncement(const QString &className, QObject *object)
{
    if (className == u"AnnouncementLine"_s)
        if (auto *line = qobject_cast<AnnouncementLine *>(object))
            return new AccessibleAnnouncement(line);
    return nullptr;
}

} // namespace

AnnouncementLine::AnnouncementLine(QWidget *parent)
    : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleAnnouncement);
        return true;
    }();
    (void)installed;
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void AnnouncementLine::announce(const QString &text)
{
    m_text = text;
    setToolTip(text);
    showFitting();
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    if (isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void AnnouncementLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void AnnouncementLine::showFitting()
{
    setText(fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}
