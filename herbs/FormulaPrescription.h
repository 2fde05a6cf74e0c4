// SPDX-License-Identifier: MIT
// A catalogue formula as the prescription check reads it: its herbs, each
// with the modern dose its composition gives in brackets (9g; the upper end
// of 18～30g), never a reading of the classical dose; a herb the table lacks
// is a name not recognised; a count or 适量 is no dose to compare.
#pragma once

#include "herbs/HerbIndex.h"
#include "herbs/PrescriptionCheck.h"

#include <QString>

Prescription prescriptionOf(const Formula &formula);

// What was checked, for the page: "按方剂“麻黄汤”组成检查：麻黄 9g、桂枝 6g、大枣 3枚、生姜".
QString formulaCheckReading(const Formula &formula);
