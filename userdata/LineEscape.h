// SPDX-License-Identifier: MIT
// A text of many lines written as one value of a "字段: 值" line, and read
// back exactly. The rule (README, "导出与导入"):
//   \n  a line break          \t  a tab          \r  a carriage return
//   \\  a backslash           \s  a space at the start or the end of the text
//   \uXXXX  any other control character, or another blank at either end,
//           by its four hex digits
// Everything else stands for itself: "#", colons and blank-looking lines
// inside the text need no escape, and no line of the file begins with them.
#pragma once

#include <QString>

#include <optional>

QString escapeLine(const QString &text);
// Nothing when the value holds an escape that is none of the above; then
// `fault` says which.
std::optional<QString> unescapeLine(const QString &value, QString &fault);
