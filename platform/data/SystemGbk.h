// SPDX-License-Identifier: MIT
// The system's own GBK conversion, for a Qt that has none: one file per
// system (SystemGbk_win.cpp, SystemGbk_posix.cpp).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

std::optional<QByteArray> systemToGbk(const QString &text);
QString systemFromGbk(const std::string &bytes);
