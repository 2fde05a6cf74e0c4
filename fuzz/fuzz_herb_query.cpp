// SPDX-License-Identifier: MIT
// A herb query over arbitrary text, against the shipped herb table: at most
// MaxQueryTerms names are read, every name that matched nothing is listed as
// unmatched, and every dose read in grams is a sensible figure; the dose
// reader alone holds the same for the whole text.
#include "herbs/DoseReading.h"
#include "herbs/HerbQuery.h"
#include "herbs/HerbTable.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool sensible(const DoseReading &dose)
{
    for (const DoseGrams &reading : dose.grams)
        if (!std::isfinite(reading.grams) || reading.grams <= 0 || reading.grams > MaxDoseGrams)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const HerbMatcher matcher(HerbTable::shipped());
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const HerbQuery query = parseHerbQuery(input, matcher);
    if (query.terms.size() > std::size_t(MaxQueryTerms)
        || (!query.unread.isEmpty() && query.terms.size() != std::size_t(MaxQueryTerms)))
        __builtin_trap();
    for (const QueryTerm &term : query.terms) {
        if (term.reading.isEmpty() || (term.match.entries.empty() != query.unmatched.contains(term.text)))
            __builtin_trap();
        if (term.dose && !sensible(*term.dose))
            __builtin_trap();
    }
    if (const std::optional<DoseReading> dose = readDose(input); dose && !sensible(*dose))
        __builtin_trap();
    if (const std::optional<GramRange> range = readGramRange(input);
        range && (!std::isfinite(range->low) || !std::isfinite(range->high)))
        __builtin_trap();
    query.reading();
    return 0;
}
