// SPDX-License-Identifier: MIT
// GBK, the code page the catalogue's stored values were written in. Qt
// converts where it was built with ICU (as on Debian); elsewhere the
// system's own code page 936, which is GBK, does (Windows).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// GBK bytes of the text, or nothing when a character has no GBK form.
// Throws std::runtime_error when neither Qt nor the system converts GBK.
std::optional<QByteArray> toGbk(const QString &text);

// The text of GBK bytes; a malformed sequence becomes a replacement
// character. Throws std::runtime_error as toGbk does.
QString fromGbk(const std::string &bytes);
