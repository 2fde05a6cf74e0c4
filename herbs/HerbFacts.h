// SPDX-License-Identifier: MIT
// How the program words a herb's facts for a reader: the grade of its
// toxicity and of its use in pregnancy, the source of a fact cited by work
// and entry only (the herb table's remarks on the copy that was read, and
// its web addresses, stay in the table and its review log), and all of one
// herb's facts together.
#pragma once

#include "herbs/HerbTable.h"

#include <QString>

#include <vector>

// "孕妇禁用", "孕妇忌用", "孕妇慎用"; empty for 无 and 未核.
QString pregnancyWord(PregnancyUse use);
// "有大毒", "有毒", "有小毒"; empty for 无 and 未核.
QString toxicityWord(HerbToxicity toxicity);

// A 依据 as a reader cites it: the work and the entry, up to the entry's
// closing quotation mark or the first "(", "（", "；" or comma outside
// quotation marks: "《中国药典》2020年版一部“附子”". A source that names no
// work (《…》) first is not cited: "见药物表所注来源"; an empty one is
// "药物表未注依据".
QString citedSource(const QString &source);

// The source of a rule: a rhyme rule cites the work and the rhyme
// ("《中药学》十八反"), a monograph's own pair cites the monograph.
QString ruleCitation(const IncompatibilityRule &rule);

// The entries a rule's side names: a group's members, or a herb with its
// processed forms and kinds.
std::vector<int> ruleSideMembers(const QString &name, const HerbTable &table);

// One herb's facts, a line each, as the herb pages show them: its name (with
// the herb it is a form of, and its other names), 性味与归经, 毒性, 用量 and
// 孕妇 with their source, then every rule of the table that names it (十八反,
// 十九畏, a monograph's 不宜同用), each with the herbs it must not be used
// with, its kind and its source. A fact marked 未核 is said to be unchecked.
QString herbFactsText(int entry, const HerbTable &table);
