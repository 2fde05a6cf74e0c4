// SPDX-License-Identifier: MIT
#include "catalogue/CompositionText.h"

#include "cipher/Unit_DESCrypt.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

QString decipherComposition(const QString &stored, const std::string &key)
{
    // A text with no GBK form becomes "?", which no hex digit equals: the
    // decipherment then fails and the result is empty, as for any other
    // malformed text.
    const QByteArray hex = toGbk(stored).value_or(QByteArray("?"));
    return fromGbk(DesDecryptHex(hex.toStdString(), key));
}

std::optional<QString> decipheredComposition(const QString &stored, const std::string &key)
{
    // A block is eight bytes, sixteen digits.
    constexpr qsizetype BlockDigits = 16;
    if (stored.isEmpty() || stored.size() % BlockDigits != 0)
        return std::nullopt;
    std::string hex(std::size_t(stored.size()), '\0');
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i].unicode() > 0x7f)
            return std::nullopt;
        hex[std::size_t(i)] = char(stored[i].unicode());
    }
    // Empty for a character that is no digit; else it ends before the first
    // zero byte, which the encipherment puts only after the text, in its
    // last block.
    const std::string bytes = DesDecryptHex(hex, key);
    if (bytes.empty() || bytes.size() + 8 <= hex.size() / 2)
        return std::nullopt;
    // GBK's second bytes are never below 0x40: a byte below 0x20 is a
    // control character wherever it stands.
    if (std::any_of(bytes.begin(), bytes.end(), [](char unit) { return std::uint8_t(unit) < 0x20 || unit == 0x7f; }))
        return std::nullopt;
    QString plain = fromGbk(bytes);
    if (plain.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    plain.squeeze(); // kept for every row at once: the converter leaves room for twice the text
    return plain;
}

QString encipherComposition(const QString &plain, const std::string &key)
{
    // An empty composition would be stored as '' and never decipher.
    if (plain.trimmed().isEmpty())
        throw std::invalid_argument("the text is empty");
    const std::optional<QByteArray> bytes = toGbk(plain);
    if (!bytes)
        throw std::invalid_argument("the text holds a character that GBK cannot encode");
    if (bytes->contains('\0'))
        throw std::invalid_argument("the text holds a zero character");
    return QString::fromStdString(DesEncryptHex(bytes->toStdString(), key));
}
