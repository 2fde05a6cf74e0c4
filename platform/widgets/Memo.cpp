// SPDX-License-Identifier: MIT
#include "platform/widgets/Memo.h"

#include "platform/widgets/Clipboard.h"

#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

// The document's own text, not its plain-text rendering: that one turns
// no-break spaces into spaces and line separators into line breaks.
QString TMemo::Text() const
{
    return document()->toRawText().replace(QChar::ParagraphSeparator, u"\r\n"_s);
}

void TMemo::SetText(const QString &text)
{
    setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}

bool TMemo::CopyToClipboard()
{
    const QString selected = textCursor().selectedText();
    if (selected.isEmpty())
        return false;
    // Both the paragraph break (Enter) and the line break inside a paragraph
    // (Shift+Enter) reach the clipboard as the line break; the clipboard
    // gives it the system's own form.
    QString text(selected);
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return copyTextToClipboard(text);
}
