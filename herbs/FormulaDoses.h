// SPDX-License-Identifier: MIT
// A formula's doses under the published conversions (古今剂量): each herb's
// classical dose as written, the catalogue's own grams, the grams a 剂
// under one or two schemes (DoseSchemes.h) and a 服 where the number of 服
// is known, beside the pharmacopoeia's range; and the prescription check
// (PrescriptionCheck.h) run on the grams a 服 of the first scheme, each dose
// line naming the scheme. A dose without a sourced value under a scheme is
// shown as such and never converted.
#pragma once

#include "herbs/DoseSchemes.h"
#include "herbs/PrescriptionCheck.h"
#include "herbs/ServingCount.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class HerbTable;
struct FormulaRecord;

// One herb of the formula as its composition writes it.
struct DosedHerb
{
    int entry = -1;              // the herb table's entry; -1 when the name is not in the table
    QString written;             // 麻黄, 炙甘草
    QString dose;                // the classical dose: 三两; empty when none is written
    QString modernDose;          // the catalogue's modern dose as written: 9g, 3枚
    std::optional<double> grams; // the catalogue's figure in grams (9)
};

struct DosedFormula
{
    qint64 number = 0;
    QString name;
    QString source; // 出处
    QString era;    // the era of the 出处's book; empty when 未核 or not listed
    std::vector<DosedHerb> herbs;
    std::optional<ServingCount> servings; // as the 用法 names it

    static DosedFormula fromRecord(const FormulaRecord &record, const DoseTables &tables, const HerbTable &herbs);
};

// What the page shows of a formula under the chosen schemes.
struct DoseComparison
{
    QStringList headers;
    std::vector<QStringList> rows; // one per herb
    QString heading;               // the scheme and the 服 the check is read under
    PrescriptionCheck check;       // on the grams a 服 (a 剂 when the 服 are not known) of the first scheme
    QString summary;               // one line, as announced

    // The table, the heading and the check as plain text, for copying.
    QString text() const;
};

// The formula under `schemes` (one, or two side by side), a 剂 taken in
// `servings` 服 (0: not known).
DoseComparison compareDoses(const DosedFormula &formula, const std::vector<const DoseScheme *> &schemes, int servings,
                            const DoseTables &tables, const HerbTable &herbs);

// Grams as the page writes them: at most three decimals, none trailing (13.8, 46.875).
QString gramFigure(double grams);
