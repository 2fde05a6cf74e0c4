// SPDX-License-Identifier: MIT
// The note editor 方剂笔记: plain text for one formula at a time, saved
// while the user types, a moment after the last key (debounced), and at
// once when the editor loses the focus, is hidden, turns to another formula
// or is flushed (the window flushes it when it closes). A save that fails
// keeps the text in the editor, says why through `failed`, and is tried
// again at the next change or flush: nothing typed is dropped.
#pragma once

#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

class NoteEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // How long after the last key the note is saved.
    static constexpr int SaveDelayMilliseconds = 500;

    using Saver = std::function<void(const QString &name, const QString &text)>;

    explicit NoteEditor(Saver saver, QWidget *parent = nullptr);

    // Saves what is pending, then shows the formula's note (none: nothing
    // to edit); false, keeping the note shown, when that save failed.
    bool showNote(const QString &name, const QString &text);
    QString formula() const { return m_name; }
    bool isPending() const { return m_pending; }
    // Saves what is pending now; false when the save failed.
    bool flush();

Q_SIGNALS:
    void saved(const QString &name);
    // The save failed; the text is kept and saved at the next try.
    void failed(const QString &message);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void edited();

    Saver m_saver;
    QTimer m_timer;
    QString m_name;
    bool m_pending = false;
    bool m_loading = false;
};
