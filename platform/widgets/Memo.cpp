// SPDX-License-Identifier: MIT
#include "platform/widgets/Memo.h"

#include <QClipboard>
#include <QGuiApplication>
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

void TMemo::CopyToClipboard()
{
    const QString selected = textCursor().selectedText();
    if (selected.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(QString(selected).replace(QChar::ParagraphSeparator, u'\n'));
}
