// SPDX-License-Identifier: MIT
// Windows converts GBK itself, as code page 936.
#include "SystemGbk.h"

#include <windows.h>

#include <stdexcept>

namespace {
constexpr UINT GbkCodePage = 936;
}

std::optional<QByteArray> systemToGbk(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = int(text.size());
    // No best-fit: a character without a GBK form must be reported, not
    // replaced by a look-alike.
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0)
        throw std::runtime_error("GBK text conversion failed");
    if (usedDefault)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

QString systemFromGbk(const std::string &bytes)
{
    if (bytes.empty())
        return QString();
    const int length = int(bytes.size());
    const int size = MultiByteToWideChar(GbkCodePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0)
        throw std::runtime_error("GBK text conversion failed");
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(GbkCodePage, 0, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data()), size);
    return text;
}
