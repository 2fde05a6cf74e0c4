// SPDX-License-Identifier: MIT
#include "platform/widgets/Announcer.h"

#include <QAccessibleWidget>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The notification for a screen reader: named by the last text announced.
class AnnouncementAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(TAnnouncement *announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<TAnnouncement *>(widget())->Text() : QString();
    }
};

QAccessibleInterface *announcementAccessible(const QString &key, QObject *object)
{
    if (key == u"TAnnouncement"_s && object && object->isWidgetType())
        return new AnnouncementAccessible(static_cast<TAnnouncement *>(object));
    return nullptr;
}

} // namespace

QString spokenText(const QString &text)
{
    QString words = text;
    words.removeIf([](QChar c) { return c >= u'\u2066' && c <= u'\u2069'; });
    return words;
}

TAnnouncement::TAnnouncement(QWidget *window)
    : QWidget(window)
{
    static std::once_flag factoryInstalled;
    std::call_once(factoryInstalled, [] { QAccessible::installFactory(announcementAccessible); });
    setObjectName(u"announcement"_s);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0); // nothing to see: it is there for screen readers
    hide();
}

void TAnnouncement::Announce(const QString &text)
{
    if (text.isEmpty())
        return;
    // Hidden, renamed, shown: the showing is what a reader presents.
    hide();
    m_text = spokenText(text);
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    show();
}

void announce(QWidget *context, const QString &text)
{
    if (!context || text.isEmpty())
        return;
    QWidget *window = context->window();
    auto *announcement = window->findChild<TAnnouncement *>(u"announcement"_s, Qt::FindDirectChildrenOnly);
    if (!announcement)
        announcement = new TAnnouncement(window);
    announcement->Announce(text);
}
