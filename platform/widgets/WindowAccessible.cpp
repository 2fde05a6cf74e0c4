// SPDX-License-Identifier: MIT
#include "platform/widgets/WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *windowAccessible(const QString &key, QObject *object)
{
    // Reached for a class of its own (a dialog, say) only when no rule for
    // that class answered first.
    if (key != u"QWidget"_s || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (!widget->isWindow() || widget->windowType() != Qt::Window)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void installWindowAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(windowAccessible); });
}
