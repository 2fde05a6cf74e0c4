// SPDX-License-Identifier: MIT
#include "catalogue/CompositionText.h"

#include "cipher/Unit_DESCrypt.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>

// Qt for Windows without ICU has no GBK converter: Windows itself converts
// with code page 936, which is GBK.
namespace {
constexpr UINT GbkCodePage = 936;

std::optional<QByteArray> windowsToGbk(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = int(text.size());
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0)
        throw std::runtime_error("GBK text conversion failed");
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return bytes;
}

QString windowsFromGbk(const std::string &bytes)
{
    if (bytes.empty())
        return QString();
    const int length = int(bytes.size());
    // Strict first; malformed input is then converted with the system's
    // replacement characters.
    DWORD flags = MB_ERR_INVALID_CHARS;
    int size = MultiByteToWideChar(GbkCodePage, flags, bytes.data(), length, nullptr, 0);
    if (size <= 0) {
        flags = 0;
        size = MultiByteToWideChar(GbkCodePage, flags, bytes.data(), length, nullptr, 0);
    }
    if (size <= 0)
        return QString();
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(GbkCodePage, flags, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data()), size);
    return text;
}
} // namespace
#endif

std::optional<QByteArray> toGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid()) {
#ifdef Q_OS_WIN
        return windowsToGbk(text);
#else
        throw std::runtime_error("GBK text conversion is not available");
#endif
    }
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString fromGbk(const std::string &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid()) {
#ifdef Q_OS_WIN
        return windowsFromGbk(bytes);
#else
        throw std::runtime_error("GBK text conversion is not available");
#endif
    }
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return text;
}

QString decipherComposition(const QString &stored, const std::string &key)
{
    // A text with no GBK form becomes "?", which no hex digit equals: the
    // decipherment then fails and the result is empty, as for any other
    // malformed text.
    const QByteArray hex = toGbk(stored).value_or(QByteArray("?"));
    return fromGbk(DesDecryptHex(hex.toStdString(), key));
}

QString encipherComposition(const QString &plain, const std::string &key)
{
    const std::optional<QByteArray> bytes = toGbk(plain);
    if (!bytes)
        throw std::invalid_argument("the text holds a character that GBK cannot encode");
    if (bytes->contains('\0'))
        throw std::invalid_argument("the text holds a zero character");
    return QString::fromStdString(DesEncryptHex(bytes->toStdString(), key));
}
