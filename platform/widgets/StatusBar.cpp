// SPDX-License-Identifier: MIT
#include "platform/widgets/StatusBar.h"

#include "platform/widgets/Announcer.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// One panel as a screen reader sees it: a label whose name and text are the
// panel's whole text, also where the bar shows only its start.
class PanelAccessible : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    PanelAccessible(TStatusBar *bar, int panel)
        : m_bar(bar)
        , m_panel(panel)
    {
    }

    bool isValid() const override { return m_bar; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_bar ? spokenText(m_bar->PanelText(m_panel)) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_bar)
            return {};
        const QRect panel = m_bar->PanelRect(m_panel);
        return QRect(m_bar->mapToGlobal(panel.topLeft()), panel.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_bar || !m_bar->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
    }

    // Text: read-only, no selection, the caret at the start.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = text(QAccessible::Name);
        startOffset = std::clamp<int>(startOffset, 0, all.size());
        endOffset = endOffset < 0 ? all.size() : std::clamp<int>(endOffset, startOffset, all.size());
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text(QAccessible::Name).size()); }
    QRect characterRect(int offset) const override
    {
        if (!m_bar || offset < 0 || offset >= characterCount())
            return {};
        const QFontMetrics metrics = m_bar->fontMetrics();
        const QString all = text(QAccessible::Name);
        const QRect panel = rect();
        const int left = panel.left() + 6 + metrics.horizontalAdvance(all.left(offset));
        return QRect(left, panel.top(), metrics.horizontalAdvance(all.at(offset)), panel.height());
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QPointer<TStatusBar> m_bar;
    int m_panel;
};

// The bar: a status bar whose children are its panels.
class StatusBarAccessible : public QAccessibleWidget
{
public:
    explicit StatusBarAccessible(TStatusBar *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
    }

    ~StatusBarAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_panels))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->PanelCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_panels.size() <= index) {
            auto *panel = new PanelAccessible(bar(), int(m_panels.size()));
            m_panels << QAccessible::registerAccessibleInterface(panel);
        }
        return QAccessible::accessibleInterface(m_panels[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < int(m_panels.size()); ++i)
            if (QAccessible::accessibleInterface(m_panels[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    TStatusBar *bar() const { return static_cast<TStatusBar *>(widget()); }

    mutable QList<QAccessible::Id> m_panels;
};

QAccessibleInterface *statusBarAccessible(const QString &key, QObject *object)
{
    if (key == u"TStatusBar"_s && object && object->isWidgetType())
        return new StatusBarAccessible(static_cast<TStatusBar *>(object));
    return nullptr;
}

} // namespace

TStatusBar::TStatusBar(const QList<int> &panelWidths, QWidget *parent)
    : QWidget(parent)
    , m_widths(panelWidths)
{
    static std::once_flag factoryInstalled;
    std::call_once(factoryInstalled, [] { QAccessible::installFactory(statusBarAccessible); });
    for (qsizetype i = 0; i < panelWidths.size(); ++i)
        m_texts << QString();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void TStatusBar::SetPanelText(int panel, const QString &text)
{
    if (panel < 0 || panel >= PanelCount() || m_texts[panel] == text)
        return;
    const QString previous = std::exchange(m_texts[panel], text);
    update(PanelRect(panel));
    if (!QAccessible::isActive())
        return;
    // A screen reader announces the new text: the panel's name changed, and
    // its whole text was replaced.
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(this)) {
        if (QAccessibleInterface *panelAccessible = accessible->child(panel)) {
            QAccessibleEvent nameChanged(panelAccessible, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&nameChanged);
            QAccessibleTextUpdateEvent textChanged(panelAccessible, 0, spokenText(previous), spokenText(text));
            QAccessible::updateAccessibility(&textChanged);
        }
    }
}

QRect TStatusBar::PanelRect(int panel) const
{
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += m_widths[i];
    const int width = panel == PanelCount() - 1 ? this->width() - left : m_widths[panel];
    return QRect(left, 0, width, height());
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect panel = PanelRect(i).adjusted(2, 2, -2, -1);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = panel;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        // Only what can show is laid out: a panel is never wider than the bar.
        const QString shown = fontMetrics().elidedText(m_texts[i].left(512), Qt::ElideRight, panel.width() - 8);
        painter.drawText(panel.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }
}
