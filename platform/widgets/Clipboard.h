// SPDX-License-Identifier: MIT
// The one way text reaches the clipboard: it is put there and read back, so
// that a copy says whether it worked. On Windows another program may hold
// the clipboard open; the text then never arrives, and Qt only logs it.
#pragma once

#include <QString>

// What the user reads when a copy did not reach the clipboard.
inline const QString ClipboardRefusedText = QStringLiteral("复制未成功：剪贴板正被其他程序占用，请稍后再试。");

// Puts the text on the clipboard; true when the clipboard then holds it.
bool copyTextToClipboard(const QString &text);

// Tests: while set, the clipboard takes nothing, as a clipboard held by
// another program does.
void setClipboardRefusesForTests(bool refuses);
