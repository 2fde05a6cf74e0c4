// SPDX-License-Identifier: MIT
// The composition column is stored enciphered: hexadecimal text of the DES
// encipherment of its GBK bytes. GBK is the code page the stored values were
// written in, so the text is converted with it whatever the locale.
#pragma once

#include "platform/data/GbkText.h"

#include <QString>

#include <optional>
#include <string>

// The plaintext of a stored composition; empty when the stored text is
// empty, malformed or not deciphered.
QString decipherComposition(const QString &stored, const std::string &key);

// The plaintext of a stored composition when the stored text is one as
// encipherComposition makes it with this key; nullopt otherwise: empty, no
// whole number of hexadecimal blocks (an odd or cut length, a character that
// is no digit), or a plaintext that ends before its last block, holds a
// control character or is no GBK text (another key, a damaged text). Never
// garbage: what another key makes of a text is refused.
std::optional<QString> decipheredComposition(const QString &stored, const std::string &key);

// The stored form of a plaintext composition. Throws std::invalid_argument
// when the text is empty or blank, has no GBK form or holds a zero character.
QString encipherComposition(const QString &plain, const std::string &key);
