// SPDX-License-Identifier: MIT
#include "platform/widgets/BoxFocusEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethod>
#include <QLineEdit>
#include <QPoint>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <mutex>

namespace {

const char *const KeptSelection = "keptSelection";

// The box that an event to `target` reaches: a box itself, or the box of an
// editable combo box (which hands its focus events to the box).
QLineEdit *boxOf(QObject *target)
{
    if (auto *box = qobject_cast<QLineEdit *>(target))
        return box;
    if (auto *combo = qobject_cast<QComboBox *>(target))
        return combo->lineEdit();
    return nullptr;
}

// The object inside a box that keeps its text, caret and selection, and
// raises the box's selection signals; null if the toolkit has none by that
// name.
QObject *textOf(QLineEdit *box)
{
    for (QObject *child : box->children())
        if (child->inherits("QWidgetLineControl"))
            return child;
    return nullptr;
}

// Whether entering the box this way selects its text (as Tab does).
bool selectsOnEntry(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

class BoxFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (m_delivering || (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::Show))
            return false;
        QLineEdit *box = boxOf(watched);
        if (!box)
            return false;
        if (type == QEvent::Show && watched == box && !box->hasSelectedText()) {
            // The box tells its caret the first time it is placed; placed
            // now, it does not tell it again as it takes the focus.
            box->setCursorPosition(box->cursorPosition());
        } else if (type == QEvent::FocusOut && watched == box) {
            // (A combo box is the focus itself, and a reader never reads
            // its box's selection as the focus's.)
            box->setProperty(KeptSelection, QPoint(box->selectionStart(), box->selectionEnd()));
        } else if (type == QEvent::FocusIn && QAccessible::isActive()
                   && selectsOnEntry(static_cast<QFocusEvent *>(event)->reason())) {
            enterQuietly(watched, event, box);
            return true;
        }
        return false;
    }

private:
    // The box takes the focus with its selection signals held (the
    // toolkit tells the focus after, and a reader reads the selection then).
    void enterQuietly(QObject *target, QEvent *event, QLineEdit *box)
    {
        QObject *text = textOf(box);
        {
            const QSignalBlocker quiet(text);
            const QScopedValueRollback delivering(m_delivering, true);
            QCoreApplication::sendEvent(target, event);
        }
        box->update();
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    }

    bool m_delivering = false;
};

} // namespace

void installBoxFocusEvents()
{
    static std::once_flag installed;
    std::call_once(installed, [] { qApp->installEventFilter(new BoxFocusFilter(qApp)); });
}

std::pair<int, int> selectionKeptOnLeaving(const QLineEdit &box)
{
    const QPoint kept = box.property(KeptSelection).toPoint();
    const int end = std::min(kept.y(), int(box.text().size()));
    return kept.x() < end ? std::pair(kept.x(), end) : std::pair(0, 0);
}
