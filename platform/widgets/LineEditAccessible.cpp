// SPDX-License-Identifier: MIT
#include "platform/widgets/LineEditAccessible.h"

#include "platform/widgets/BoxFocusEvents.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include <mutex>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shownText();
        if (t == QAccessible::Name && isComboEntry() && !edit()->placeholderText().isEmpty())
            return edit()->placeholderText();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value && !edit()->isReadOnly())
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- Text ---------------------------------------------------------
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && selectionCount() == 1)
            std::tie(*startOffset, *endOffset) = shownSelection();
    }
    int selectionCount() const override { return shownSelection().first < shownSelection().second ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return shownText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int offset) const override
    {
        // The toolkit lays out the box's text privately: a character's place
        // is measured from the text's start, which shows when the box is not
        // scrolled.
        const QString all = shownText();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect area = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        const int left = area.left() + 2 + metrics.horizontalAdvance(all.left(offset));
        const QRect local(left, area.top(), metrics.horizontalAdvance(all.at(offset)), area.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // No attributes, over the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        if (offset < 0 || offset > *endOffset)
            *startOffset = *endOffset = -1;
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }

    // ---- Editing ------------------------------------------------------
    void deleteText(int startOffset, int endOffset) override
    {
        if (!edit()->isReadOnly())
            edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        if (!edit()->isReadOnly())
            edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (!edit()->isReadOnly())
            edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    // The box of an editable combo box, named by the combo box: a reader
    // speaks the box's text as the combo box's value, and the box's name in
    // its stead while it is empty. Named by what it shows then (its
    // placeholder), it does not repeat the combo box's name.
    bool isComboEntry() const
    {
        const auto *combo = qobject_cast<const QComboBox *>(edit()->parentWidget());
        return combo && combo->lineEdit() == edit();
    }
    // A password box's characters are not told.
    QString shownText() const { return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString(); }
    // The selection; away from the focus, the one it had on leaving (the
    // box drops it, and a reader would speak that as a change).
    std::pair<int, int> shownSelection() const
    {
        if (!edit()->hasFocus())
            return selectionKeptOnLeaving(*edit());
        if (!edit()->hasSelectedText())
            return {0, 0};
        return {edit()->selectionStart(), edit()->selectionEnd()};
    }
    // -2 asks for the text at the caret.
    int atCaret(int offset) const { return offset == -2 ? edit()->cursorPosition() : offset; }
};

QAccessibleInterface *lineEditAccessible(const QString &key, QObject *object)
{
    if (key == u"QLineEdit"_s && object && object->isWidgetType())
        return new LineEditAccessible(static_cast<QLineEdit *>(object));
    return nullptr;
}

} // namespace

void installLineEditAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(lineEditAccessible); });
}
