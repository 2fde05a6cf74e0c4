// SPDX-License-Identifier: MIT
#include "platform/widgets/PageControl.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The page area holds the pages and nothing a reader needs: a plain
// container, which a screen reader passes over (as a "layered pane" it is
// named, "布局面板", at every entry into a page).
QAccessibleInterface *pageAreaAccessible(const QString &key, QObject *object)
{
    if (key != u"QStackedWidget"_s || !object || !qobject_cast<TPageControl *>(object->parent()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Client);
}

} // namespace

TPageControl::TPageControl(QSize pageSize, QWidget *parent)
    : QTabWidget(parent)
    , m_pageSize(pageSize)
    , m_pages(findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
{
    static std::once_flag factoryInstalled;
    std::call_once(factoryInstalled, [] { QAccessible::installFactory(pageAreaAccessible); });
}

bool TPageControl::event(QEvent *event)
{
    // The tab widget lays out its pages on these events; the page area is
    // set again right after.
    const bool result = QTabWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Polish: placePages(); break;
    default: break;
    }
    return result;
}

void TPageControl::placePages()
{
    if (!m_pages)
        return;
    const int margin = std::max(0, (width() - m_pageSize.width()) / 2);
    const int top = std::max(0, height() - margin - m_pageSize.height());
    m_pages->setGeometry(margin, top, m_pageSize.width(), m_pageSize.height());
    // The tab strip keeps to the room above the pages.
    if (tabBar()->geometry().bottom() >= top)
        tabBar()->setGeometry(tabBar()->x(), 0, tabBar()->width(), top);
}
