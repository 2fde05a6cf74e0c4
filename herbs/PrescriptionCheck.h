// SPDX-License-Identifier: MIT
// The check of a prescription as the user entered it (配伍与用量提示): the
// names it could not read or could not tell apart, every 十八反 and 十九畏
// pair and every pair a monograph says not to combine (不宜同用), every herb
// the pharmacopoeia forbids or cautions in pregnancy, every toxic herb with
// its grade, every dose above the pharmacopoeia's range or not understood.
// Each line is marked by its severity and cites the work and entry of its
// fact; facts the herb table marks 未核 are said to be unchecked, never taken
// as safe; a kind of check that found nothing says over how many herbs it
// holds, and says nothing when no herb was recognised.
//
// The rules are listed in PrescriptionCheck.cpp (`Rules`); CONTRIBUTING says
// how to add one.
#pragma once

#include "herbs/DoseReading.h"
#include "herbs/HerbQuery.h"

#include <QString>
#include <QStringList>

#include <vector>

class HerbTable;

struct CheckLine
{
    // In the order the lines are shown. 忌用 in pregnancy is stronger than
    // 慎用 and is a hazard with 禁用.
    enum class Severity {
        Hazard, // names not read, 十八反/十九畏/不宜同用, 禁用/忌用, 大毒, a dose above the range or not understood
        Caution,   // 慎用, 有毒, 小毒
        Unchecked, // a fact the table has not verified, a dose with no range to compare with
        Info,      // what was found absent, and over which herbs
    };
    enum class Kind {
        Unrecognised, // a name that matched no herb, so went unchecked
        Ambiguous,    // a name that fits several herbs, so went unchecked
        Incompatible, // 十八反, 十九畏 or 不宜同用 (one line for each pair)
        Pregnancy,    // 禁用, 忌用 or 慎用 in pregnancy
        Toxic,        // 大毒, 有毒 or 小毒
        Dose,         // a dose above the range, not understood, or read by a convention
        Unverified,   // a fact the table has not verified
        NothingFound, // a kind of check that found nothing
    };
    Severity severity;
    Kind kind;
    QString text; // the whole line, in Chinese: its mark, its finding and its source
};

struct PrescriptionCheck
{
    std::vector<CheckLine> lines; // by severity, in the order of the rules within one
    // The lines joined, one a line, for the page and for copying.
    QString text() const;
};

// A herb of a prescription: its table entry and the doses written for it.
struct PrescribedHerb
{
    int entry = -1;
    std::vector<DoseReading> doses; // each dose entered for it, in the order entered
};

// A name that fits several herbs: none of them is checked.
struct AmbiguousName
{
    QString written;
    std::vector<int> candidates; // the entries it fits, in table order
};

// What the check reads: the herbs recognised, each once, and what was not.
struct Prescription
{
    std::vector<PrescribedHerb> herbs; // one per entry, in the order first named
    QStringList unrecognised;          // names that matched no herb, as written, each once
    QStringList unread;                // the names after the most a query reads: not checked either
    std::vector<AmbiguousName> ambiguous;
};

// The herbs a query includes (excluded ones are not part of the prescription).
Prescription prescriptionOf(const HerbQuery &query);

PrescriptionCheck checkPrescription(const Prescription &prescription, const HerbTable &table);
PrescriptionCheck checkPrescription(const HerbQuery &query, const HerbTable &table);

// The one line the page shows above the check.
QString prescriptionCheckNotice();
