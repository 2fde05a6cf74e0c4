// SPDX-License-Identifier: MIT
// The shape of a dose as the query gives it to the check: each reading in
// grams with the convention it rests on. It stands in for the dose reader's
// own header (herbs/DoseReading.h) until the query carries its readings;
// then this file goes and the check includes that one.
#pragma once

#include <QString>

#include <vector>

// One reading of a dose in grams, and the convention it rests on.
struct DoseGrams
{
    double grams = 0;
    QString convention; // empty for a metric figure; else how a classical unit was read: "按3g" (一钱),
                        // "汉制一两约3g" / "后世一两约30g" ... (text shown to the user)
};

// A dose as written ("6", "6g", "一钱", "三两").
struct DoseReading
{
    QString written;              // as written, trimmed
    std::vector<DoseGrams> grams; // one reading per convention; EMPTY when not understood
    bool understood() const { return !grams.empty(); }
};
