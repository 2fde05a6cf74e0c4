// SPDX-License-Identifier: MIT
#include "app/NoteEditor.h"

#include "platform/data/UserError.h"
#include "platform/widgets/Application.h"

using namespace Qt::StringLiterals;

NoteEditor::NoteEditor(Saver saver, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_saver(std::move(saver))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(SaveDelayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
    connect(this, &QPlainTextEdit::textChanged, this, &NoteEditor::edited);
    setTabChangesFocus(true);
    setReadOnly(true);
}

bool NoteEditor::showNote(const QString &name, const QString &text)
{
    if (!flush())
        return false;
    m_loading = true;
    m_name = name;
    setPlainText(text);
    m_loading = false;
    m_pending = false;
    setReadOnly(name.isEmpty());
    return true;
}

void NoteEditor::edited()
{
    if (m_loading || m_name.isEmpty())
        return;
    m_pending = true;
    m_timer.start();
}

bool NoteEditor::flush()
{
    m_timer.stop();
    if (!m_pending)
        return true;
    // The only catch of a save: the text stays here and is saved at the
    // next try, and the page says why, without a box at every key.
    bool done = false;
    runGuarded([&] {
        try {
            m_saver(m_name, toPlainText());
            m_pending = false;
            done = true;
            Q_EMIT saved(m_name);
        } catch (const UserError &error) {
            Q_EMIT failed(error.message() + u"。所写的笔记仍在编辑框中，会再次保存。"_s);
        }
    });
    return done;
}

void NoteEditor::focusOutEvent(QFocusEvent *event)
{
    flush();
    QPlainTextEdit::focusOutEvent(event);
}

void NoteEditor::hideEvent(QHideEvent *event)
{
    flush();
    QPlainTextEdit::hideEvent(event);
}
