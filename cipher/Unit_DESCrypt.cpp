// SPDX-License-Identifier: MIT
#include "cipher/Unit_DESCrypt.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The standard's permutations, as 1-based source bit numbers.
// clang-format off
constexpr std::uint8_t PC1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                   23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                   41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                   44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t Rotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t IPInverse[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22,
    62, 30, 37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43,
    11, 51, 19, 59, 27, 34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,
                                 8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
                                 16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
                                 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t SBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7, 0,  9,  3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0, 11, 1,  2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5, 2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7,  8, 15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9,  5, 15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};
// clang-format on

constexpr std::array<std::uint8_t, 16 * 48> makeRoundSelect()
{
    std::array<std::uint8_t, 16 * 48> table{};
    int shift = 0;
    for (int round = 0; round < 16; ++round) {
        shift += Rotations[round];
        for (int j = 0; j < 48; ++j) {
            const int p = PC2[j];
            const int cell = p <= 28 ? ((p - 1 + shift) % 28) + 1 : 28 + ((p - 29 + shift) % 28) + 1;
            table[static_cast<std::size_t>(round * 48 + j)] = static_cast<std::uint8_t>(cell);
        }
    }
    return table;
}

constexpr std::array<std::uint8_t, 4 * 8 * 64> makeSBoxPlanes()
{
    std::array<std::uint8_t, 4 * 8 * 64> table{};
    for (int plane = 0; plane < 4; ++plane)
        for (int box = 0; box < 8; ++box)
            for (int index = 0; index < 64; ++index) {
                // The standard lists each S-box by row (b1 b6) and column (b2..b5),
                // which is exactly the order of the index.
                const int value = SBoxes[box][index];
                table[static_cast<std::size_t>((plane * 8 + box) * 64 + index)] =
                    static_cast<std::uint8_t>((value >> (3 - plane)) & 1);
            }
    return table;
}

// For each bit number n (1..32) of the S-box output, the position q with P[q] = n.
constexpr std::array<std::uint8_t, 33> makePInverse()
{
    std::array<std::uint8_t, 33> inverse{};
    for (int q = 0; q < 32; ++q)
        inverse[kP[q]] = static_cast<std::uint8_t>(q + 1);
    return inverse;
}

constexpr std::array<std::uint8_t, 33> PInverse = makePInverse();

// Unit-wide bit cells, one byte per bit, index 0 unused so that bit numbers
// read as in the standard.
std::uint8_t cdCells[57];
std::uint8_t leftCells[33];
std::uint8_t rightCells[33];
std::uint8_t newRightCells[33];

std::uint8_t blockBit(const DesBlock &block, int number)
{
    const int index = number - 1;
    return static_cast<std::uint8_t>((block[static_cast<std::size_t>(index / 8)] >> (7 - index % 8)) & 1);
}

} // namespace

const std::array<std::uint8_t, 16 * 48> DesRoundSelect = makeRoundSelect();
const std::array<std::uint8_t, 4 * 8 * 64> DesSBoxPlanes = makeSBoxPlanes();
std::uint8_t DesSubKeys[16][48];

DesBlock FoldDesKey(const std::string &keyText)
{
    DesBlock key{};
    for (std::size_t i = 1; i <= keyText.size(); ++i)
        key[i % 8] = static_cast<std::uint8_t>(key[i % 8] + static_cast<std::uint8_t>(keyText[i - 1]));
    return key;
}

void DesKeySchedule(const DesBlock &key, bool encryptOrder)
{
    for (int i = 0; i < 56; ++i)
        cdCells[i + 1] = blockBit(key, PC1[i]);
    for (int round = 1; round <= 16; ++round) {
        const int row = encryptOrder ? round - 1 : 16 - round;
        for (int j = 0; j < 48; ++j)
            DesSubKeys[row][j] = cdCells[DesRoundSelect[static_cast<std::size_t>((round - 1) * 48 + j)]];
    }
}

void DesCryptBlock(const DesBlock &input, DesBlock &output)
{
    for (int i = 1; i <= 32; ++i) {
        leftCells[i] = blockBit(input, IP[i - 1]);
        rightCells[i] = blockBit(input, IP[i + 31]);
    }
    for (int row = 0; row < 16; ++row) {
        for (int box = 0; box < 8; ++box) {
            std::uint8_t b[6];
            for (int k = 0; k < 6; ++k) {
                const int bit = box * 6 + k;
                b[k] = static_cast<std::uint8_t>(rightCells[kE[bit]] ^ DesSubKeys[row][bit]);
            }
            const int index = b[0] * 32 + b[5] * 16 + b[1] * 8 + b[2] * 4 + b[3] * 2 + b[4];
            for (int plane = 0; plane < 4; ++plane) {
                const std::uint8_t bit = DesSBoxPlanes[static_cast<std::size_t>((plane * 8 + box) * 64 + index)];
                const int q = PInverse[static_cast<std::size_t>(4 * box + plane + 1)];
                newRightCells[q] = static_cast<std::uint8_t>(leftCells[q] ^ bit);
            }
        }
        for (int i = 1; i <= 32; ++i) {
            leftCells[i] = rightCells[i];
            rightCells[i] = newRightCells[i];
        }
    }
    output.fill(0);
    for (int i = 0; i < 64; ++i) {
        const int source = IPInverse[i];
        const std::uint8_t bit = source <= 32 ? rightCells[source] : leftCells[source - 32];
        output[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(bit << (7 - i % 8));
    }
}

// The whole-text operations run on a word-wide engine of their own, with
// its state on the stack (the round keys cached per thread), so that they are
// safe to call from several threads at once. Its results are those of the
// step functions above, bit for bit.
namespace {

// Data words hold the standard's bits 1..32 from the most significant bit
// down, so that a block's bytes read as two big-endian words.
constexpr std::uint32_t rotateLeft(std::uint32_t value, int count)
{
    return (value << count) | (value >> (32 - count));
}

constexpr std::uint32_t rotateRight(std::uint32_t value, int count)
{
    return (value >> count) | (value << (32 - count));
}

// The round function's S-box and P steps in one: entry (s, x) is P applied
// to S-box s's output for the six-bit group x (b1 the most significant bit),
// all other S-boxes giving zero, rotated left by one. The engine keeps both
// halves of the block rotated left by one, which puts E's eight groups at
// byte boundaries of two words (see roundFunction).
constexpr std::array<std::array<std::uint32_t, 64>, 8> makeSpBoxes()
{
    std::array<std::array<std::uint32_t, 64>, 8> table{};
    for (int box = 0; box < 8; ++box)
        for (int group = 0; group < 64; ++group) {
            const int row = ((group >> 4) & 2) | (group & 1);
            const int column = (group >> 1) & 15;
            const std::uint32_t sOutput = static_cast<std::uint32_t>(SBoxes[box][row * 16 + column]) << (28 - 4 * box);
            std::uint32_t permuted = 0;
            for (int q = 0; q < 32; ++q)
                permuted |= ((sOutput >> (32 - kP[q])) & 1u) << (31 - q);
            table[static_cast<std::size_t>(box)][static_cast<std::size_t>(group)] = rotateLeft(permuted, 1);
        }
    return table;
}

constexpr std::array<std::array<std::uint32_t, 64>, 8> SpBoxes = makeSpBoxes();

// Round keys in the engine's form: for each round of the standard, the
// subkey's six-bit groups 1, 3, 5 and 7 in the low six bits of the bytes of
// `odd` (group 1 in the top byte), groups 2, 4, 6 and 8 likewise in `even`.
struct RoundKeys
{
    std::uint32_t odd[16];
    std::uint32_t even[16];
};

constexpr std::array<std::uint8_t, 16 * 48> RoundSelect = makeRoundSelect();

RoundKeys makeRoundKeys(const DesBlock &key)
{
    // PC-1 into a 56-bit word: C and D cell n at bit 56 - n.
    std::uint64_t cells = 0;
    for (int i = 0; i < 56; ++i)
        cells |= static_cast<std::uint64_t>(blockBit(key, PC1[i])) << (55 - i);
    RoundKeys keys{};
    for (int round = 0; round < 16; ++round) {
        std::uint32_t groups[8] = {};
        for (int j = 0; j < 48; ++j) {
            const int cell = RoundSelect[static_cast<std::size_t>(round * 48 + j)];
            groups[j / 6] = (groups[j / 6] << 1) | static_cast<std::uint32_t>((cells >> (56 - cell)) & 1);
        }
        keys.odd[round] = (groups[0] << 24) | (groups[2] << 16) | (groups[4] << 8) | groups[6];
        keys.even[round] = (groups[1] << 24) | (groups[3] << 16) | (groups[5] << 8) | groups[7];
    }
    return keys;
}

// Every text of a run is enciphered under the same key: each thread keeps the
// round keys of the last key block it used.
const RoundKeys &roundKeysFor(const DesBlock &key)
{
    struct Cache
    {
        bool filled;
        DesBlock key;
        RoundKeys keys;
    };
    thread_local Cache cache{};
    if (!cache.filled || cache.key != key) {
        cache.keys = makeRoundKeys(key);
        cache.key = key;
        cache.filled = true;
    }
    return cache.keys;
}

// f(R, K) with R rotated left by one. E's group s is then bits 31 - 4s ..
// 36 - 4s of R taken circularly: groups 2, 4, 6, 8 are the bytes' low six
// bits of the rotated word itself, groups 1, 3, 5, 7 those of the word
// rotated right by four more.
inline std::uint32_t roundFunction(std::uint32_t right, std::uint32_t oddKey, std::uint32_t evenKey)
{
    const std::uint32_t odd = rotateRight(right, 4) ^ oddKey;
    const std::uint32_t even = right ^ evenKey;
    return SpBoxes[0][(odd >> 24) & 63] ^ SpBoxes[2][(odd >> 16) & 63] ^ SpBoxes[4][(odd >> 8) & 63]
           ^ SpBoxes[6][odd & 63] ^ SpBoxes[1][(even >> 24) & 63] ^ SpBoxes[3][(even >> 16) & 63]
           ^ SpBoxes[5][(even >> 8) & 63] ^ SpBoxes[7][even & 63];
}

// Exchanges the bits of `a` selected by mask << shift with the bits of `b`
// selected by mask. IP is five such exchanges; IP⁻¹ is the same five in
// reverse order.
inline void swapBits(std::uint32_t &a, std::uint32_t &b, int shift, std::uint32_t mask)
{
    const std::uint32_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

inline void initialPermutation(std::uint32_t &left, std::uint32_t &right)
{
    swapBits(left, right, 4, 0x0f0f0f0fu);
    swapBits(left, right, 16, 0x0000ffffu);
    swapBits(right, left, 2, 0x33333333u);
    swapBits(right, left, 8, 0x00ff00ffu);
    swapBits(left, right, 1, 0x55555555u);
}

inline void finalPermutation(std::uint32_t &high, std::uint32_t &low)
{
    swapBits(high, low, 1, 0x55555555u);
    swapBits(low, high, 8, 0x00ff00ffu);
    swapBits(low, high, 2, 0x33333333u);
    swapBits(high, low, 16, 0x0000ffffu);
    swapBits(high, low, 4, 0x0f0f0f0fu);
}

inline std::uint32_t loadWord(const unsigned char *bytes)
{
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16)
           | (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

inline void storeWord(std::uint32_t word, unsigned char *bytes)
{
    bytes[0] = static_cast<unsigned char>(word >> 24);
    bytes[1] = static_cast<unsigned char>(word >> 16);
    bytes[2] = static_cast<unsigned char>(word >> 8);
    bytes[3] = static_cast<unsigned char>(word);
}

// One DES operation on each of Count consecutive blocks at `blocks`, in
// place. The blocks go through the rounds side by side, which lets the
// processor overlap their table look-ups.
template<bool Decipher, int Count>
void cryptBlocks(const RoundKeys &keys, unsigned char *blocks)
{
    std::uint32_t left[Count];
    std::uint32_t right[Count];
    for (int b = 0; b < Count; ++b) {
        left[b] = loadWord(blocks + 8 * b);
        right[b] = loadWord(blocks + 8 * b + 4);
        initialPermutation(left[b], right[b]);
        left[b] = rotateLeft(left[b], 1);
        right[b] = rotateLeft(right[b], 1);
    }
    for (int i = 0; i < 16; i += 2) {
        const int first = Decipher ? 15 - i : i;
        const int second = Decipher ? 14 - i : i + 1;
        for (int b = 0; b < Count; ++b)
            left[b] ^= roundFunction(right[b], keys.odd[first], keys.even[first]);
        for (int b = 0; b < Count; ++b)
            right[b] ^= roundFunction(left[b], keys.odd[second], keys.even[second]);
    }
    for (int b = 0; b < Count; ++b) {
        // After an even number of rounds `left` is L16 and `right` R16; the
        // output is IP⁻¹ of R16 followed by L16.
        std::uint32_t high = rotateRight(right[b], 1);
        std::uint32_t low = rotateRight(left[b], 1);
        finalPermutation(high, low);
        storeWord(high, blocks + 8 * b);
        storeWord(low, blocks + 8 * b + 4);
    }
}

// Value of each byte as a hexadecimal digit, -1 for every other byte.
constexpr std::array<std::int8_t, 256> makeHexValues()
{
    std::array<std::int8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = -1;
    for (int c = 0; c < 10; ++c)
        table[static_cast<std::size_t>('0' + c)] = static_cast<std::int8_t>(c);
    for (int c = 0; c < 6; ++c) {
        table[static_cast<std::size_t>('A' + c)] = static_cast<std::int8_t>(10 + c);
        table[static_cast<std::size_t>('a' + c)] = static_cast<std::int8_t>(10 + c);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> HexValues = makeHexValues();

// Decodes pairs of hex digits into `bytes`; an odd last digit stands alone.
// False on any byte of the text that is not a hex digit.
bool decodeHex(const std::string &text, unsigned char *bytes)
{
    const auto *digits = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t pairs = text.size() / 2;
    // Any digit out of range makes its value negative, which sets the
    // sign bit of `invalid`.
    int invalid = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const int high = HexValues[digits[2 * i]];
        const int low = HexValues[digits[2 * i + 1]];
        invalid |= high | low;
        bytes[i] = static_cast<unsigned char>((static_cast<unsigned>(high) << 4) | static_cast<unsigned>(low));
    }
    if (text.size() % 2 != 0) {
        const int lone = HexValues[digits[text.size() - 1]];
        invalid |= lone;
        bytes[pairs] = static_cast<unsigned char>(lone);
    }
    return invalid >= 0;
}

} // namespace

std::string DesDecryptHex(const std::string &hexText, const std::string &keyText) noexcept
{
    try {
        const RoundKeys &keys = roundKeysFor(FoldDesKey(keyText));
        if (hexText.empty())
            return {};
        // Room for every block, the last one completed with zero bytes.
        const std::size_t byteCount = (hexText.size() + 1) / 2;
        std::string plain((byteCount + 7) / 8 * 8, '\0');
        auto *bytes = reinterpret_cast<unsigned char *>(plain.data());
        if (!decodeHex(hexText, bytes))
            return {};
        // Blocks are deciphered four at a time, then those left one by one.
        // The result ends before its first zero byte: blocks after the ones
        // that hold it need not be deciphered.
        constexpr std::size_t GroupBytes = 4 * 8;
        for (std::size_t offset = 0; offset < plain.size(); offset += GroupBytes) {
            const std::size_t length = std::min(GroupBytes, plain.size() - offset);
            if (length == GroupBytes)
                cryptBlocks<true, 4>(keys, bytes + offset);
            else
                for (std::size_t single = 0; single < length; single += 8)
                    cryptBlocks<true, 1>(keys, bytes + offset + single);
            if (const void *zero = std::memchr(bytes + offset, 0, length)) {
                plain.resize(static_cast<std::size_t>(static_cast<const unsigned char *>(zero) - bytes));
                break;
            }
        }
        return plain;
    } catch (...) {
        return {};
    }
}

std::string DesEncryptHex(const std::string &plainText, const std::string &keyText)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const RoundKeys &keys = roundKeysFor(FoldDesKey(keyText));
    std::string hex;
    hex.reserve((plainText.size() + 7) / 8 * 16);
    for (std::size_t offset = 0; offset < plainText.size(); offset += 8) {
        unsigned char block[8] = {};
        plainText.copy(reinterpret_cast<char *>(block), 8, offset);
        cryptBlocks<false, 1>(keys, block);
        for (const unsigned char octet : block) {
            hex.push_back(Digits[octet >> 4]);
            hex.push_back(Digits[octet & 0x0F]);
        }
    }
    return hex;
}
