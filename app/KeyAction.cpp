// SPDX-License-Identifier: MIT
#include "app/KeyAction.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class KeyAction : public QObject
{
public:
    KeyAction(QWidget *control, QKeyCombination key, std::function<void()> action)
        : QObject(control)
        , m_key(key)
        , m_action(std::move(action))
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if (!press && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != m_key.key() || (key->modifiers() & ~Qt::KeypadModifier) != m_key.keyboardModifiers())
            return false;
        // The override claims the key from every shortcut; the press runs it.
        event->accept();
        if (press)
            m_action();
        return true;
    }

private:
    QKeyCombination m_key;
    std::function<void()> m_action;
};

} // namespace

void addKeyAction(QWidget *control, QKeyCombination key, std::function<void()> action)
{
    new KeyAction(control, key, std::move(action));
}
