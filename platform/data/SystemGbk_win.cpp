// SPDX-License-Identifier: MIT
// Windows converts GBK itself, as code page 936.
#include "SystemGbk.h"

#include <windows.h>

#include <cstddef>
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

namespace {
// Appends the text of well-formed GBK bytes; false when they are not.
bool appendStrict(const char *bytes, int length, QString &text)
{
    const int size = MultiByteToWideChar(GbkCodePage, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (size <= 0)
        return false;
    const qsizetype at = text.size();
    text.resize(at + size);
    MultiByteToWideChar(GbkCodePage, MB_ERR_INVALID_CHARS, bytes, length, reinterpret_cast<wchar_t *>(text.data() + at),
                        size);
    return true;
}
} // namespace

QString systemFromGbk(const std::string &bytes)
{
    QString text;
    if (bytes.empty() || appendStrict(bytes.data(), int(bytes.size()), text))
        return text;
    // Windows would put its default character for a malformed sequence,
    // which reads as text; like Qt's own converter, put the replacement
    // character instead, so that a malformed composition is seen as such.
    text.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int width = lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size() ? 2 : 1;
        if (appendStrict(bytes.data() + i, width, text)) {
            i += std::size_t(width);
        } else {
            text += QChar::ReplacementCharacter;
            ++i;
        }
    }
    return text;
}
