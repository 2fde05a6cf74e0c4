// SPDX-License-Identifier: MIT
// Errors whose text is meant for the user: std::runtime_error with UTF-8
// text, shown as it is by whoever catches it.
#pragma once

#include <QString>

#include <stdexcept>

[[noreturn]] inline void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}
