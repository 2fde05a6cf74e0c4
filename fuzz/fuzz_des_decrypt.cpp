// SPDX-License-Identifier: MIT
// DesDecryptHex over any text and key: it never fails towards its caller,
// its result holds no zero byte and is never longer than the blocks of the
// text, and every plaintext comes back from its stored form.
#include "cipher/Unit_DESCrypt.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t keyLength = data[0] % 24;
    if (1 + keyLength > size)
        return 0;
    const std::string key(reinterpret_cast<const char *>(data + 1), keyLength);
    const std::string text(reinterpret_cast<const char *>(data + 1 + keyLength), size - 1 - keyLength);

    const std::string plain = DesDecryptHex(text, key);
    if (plain.find('\0') != std::string::npos)
        __builtin_trap();
    if (plain.size() > ((text.size() + 1) / 2 + 7) / 8 * 8)
        __builtin_trap();

    const std::string original = text.substr(0, text.find('\0'));
    if (!original.empty() && DesDecryptHex(DesEncryptHex(original, key), key) != original)
        __builtin_trap();
    return 0;
}
