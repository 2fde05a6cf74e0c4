// SPDX-License-Identifier: MIT
// The catalogue's text rules (platform/data/UnicodeTextRules.h) registered
// as SQLite's like() and as a collation.
#include "platform/data/SqliteDatabase.h"
#include "platform/data/UnicodeTextRules.h"

#include <sqlite3.h>

#include <memory>

namespace {

std::u16string_view valueText(sqlite3_value *value)
{
    const void *data = sqlite3_value_text16(value);
    if (!data)
        return {};
    return {static_cast<const char16_t *>(data), std::size_t(sqlite3_value_bytes16(value)) / 2};
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    char32_t escape = 0;
    if (argc == 3) {
        const std::u16string_view esc = valueText(argv[2]);
        if (esc.size() != 1)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        escape = esc[0];
    }
    // The pattern is compiled once per statement and kept with its argument.
    auto *pattern = static_cast<UnicodeLikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        auto compiled = std::make_unique<UnicodeLikePattern>(valueText(argv[0]), escape);
        pattern = compiled.get();
        sqlite3_set_auxdata(context, 0, compiled.release(),
                            [](void *p) { delete static_cast<UnicodeLikePattern *>(p); });
        if (sqlite3_get_auxdata(context, 0) != pattern) // not kept: a pattern that varies by row
            pattern = nullptr;
    }
    if (pattern)
        return sqlite3_result_int(context, pattern->matches(valueText(argv[1])));
    const UnicodeLikePattern once(valueText(argv[0]), escape);
    sqlite3_result_int(context, once.matches(valueText(argv[1])));
}

int compareNoCase(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return unicodeCompareNoCase({static_cast<const char16_t *>(a), std::size_t(lengthA) / 2},
                                {static_cast<const char16_t *>(b), std::size_t(lengthB) / 2});
}

} // namespace

void registerUnicodeTextRules(sqlite3 *db)
{
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, UnicodeNoCaseCollation, SQLITE_UTF16_ALIGNED, nullptr, compareNoCase, nullptr);
}
