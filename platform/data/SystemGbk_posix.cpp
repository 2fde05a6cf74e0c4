// SPDX-License-Identifier: MIT
// Qt on these systems converts GBK through ICU; without it there is no
// converter to fall back on.
#include "SystemGbk.h"

#include <stdexcept>

std::optional<QByteArray> systemToGbk(const QString &)
{
    throw std::runtime_error("GBK text conversion is not available");
}

QString systemFromGbk(const std::string &)
{
    throw std::runtime_error("GBK text conversion is not available");
}
