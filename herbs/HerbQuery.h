// SPDX-License-Identifier: MIT
// A query of herbs as the user types it: names separated by blanks, 、,
// commas or semicolons (ASCII or full width); "-草果" leaves out formulas
// with 草果; a name may carry a dose, read by the one dose reader
// (DoseReading.h): 细辛6, 细辛 6g, 附子 30 克, 细辛 0.1 kg, 细辛 一钱, 麻黄三两.
// Marks that show nothing (U+200B, U+FEFF, bidi marks, ZWJ, tags, control
// characters) are dropped. At most MaxQueryTerms names are read; the rest are
// listed as not read. Each name is matched through the herb table (HerbMatcher.h), and the query
// says how it read each one, for the page to show.
#pragma once

#include "herbs/DoseReading.h"
#include "herbs/HerbMatcher.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The most names a query reads: the index ranks formulas by a 64-bit mask
// of the herbs asked for, and the check compares every pair.
inline constexpr int MaxQueryTerms = 64;

struct QueryTerm
{
    QString text;                    // the name as typed, without sign or dose: 细辛, sy
    bool excluded = false;           // typed with a leading minus: -草果
    std::optional<DoseReading> dose; // the dose typed after it, understood or not
    HerbMatch match;                 // the entries it names and stands for
    QString reading;                 // how it was read, in Chinese: "sy → 芍药（含白芍、赤芍）或山药"
};

struct HerbQuery
{
    std::vector<QueryTerm> terms; // in the order typed, unmatched ones included
    QStringList unmatched;        // the names that matched no herb, as typed
    QStringList unread;           // the words after the first MaxQueryTerms names, as typed: not read

    // The terms that name herbs, to include or to leave out.
    std::vector<const QueryTerm *> included() const;
    std::vector<const QueryTerm *> excluded() const;
    bool isEmpty() const { return terms.empty(); }
    // How the whole query was read, one clause a name, for the page:
    // "桂枝；sy → 芍药（含白芍、赤芍）或山药；细辛 一钱：3g（一钱按3g）；不含草果；未找到：xyz",
    // led by "只查前64味，其余N味未查：…" when names were left unread.
    QString reading() const;
};

// Reads a query. Never throws: what cannot be read is reported as unmatched.
HerbQuery parseHerbQuery(const QString &text, const HerbMatcher &matcher);
