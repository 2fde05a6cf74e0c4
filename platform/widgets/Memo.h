// SPDX-License-Identifier: MIT
// A multi-line text box whose text reads with CR LF between lines, as the
// window's handlers expect.
#pragma once

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    QString Text() const;
    void SetText(const QString &text);
    void SelectAll() { selectAll(); }
    // Copies the selection to the clipboard as plain text, character for
    // character, with the platform's line breaks; false when the clipboard
    // did not take it (nothing selected, or held by another program).
    bool CopyToClipboard();
};
