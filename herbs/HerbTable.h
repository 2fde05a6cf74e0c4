// SPDX-License-Identifier: MIT
// The herb table: every herb the catalogue's compositions name, with its
// other names, the herb it is a processed form or kind of, its toxicity,
// dose range and use in pregnancy, the 十八反/十九畏 groups it belongs to and
// the source of those facts; and the 十八反/十九畏 rules themselves. The
// table is plain text in the catalogue source's style (data/herbs/*.txt,
// described in data/README.md) and is compiled into the program.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

enum class HerbToxicity { None, Slight /*小毒*/, Toxic /*有毒*/, Great /*大毒*/, Unverified };
enum class PregnancyUse { None, Caution /*慎用*/, Avoid /*忌用*/, Forbidden /*禁用*/, Unverified };

struct DoseRange
{
    double minGrams = 0;
    double maxGrams = 0;
};

struct HerbEntry
{
    QString name;        // 药名 (simplified)
    QStringList aliases; // 别名
    QString parent; // 属: the broader herb this is a processed form or kind of (炙甘草→甘草, 白芍→芍药); empty for none
    QString nature; // 性味: the pharmacopoeia's 性味与归经 as written; empty when not recorded
    HerbToxicity toxicity = HerbToxicity::Unverified;
    std::optional<DoseRange> dose; // 用量 (grams, pharmacopoeia 2020 一部); empty when none or unverified
    QString doseText;              // 用量 as written (e.g. "3～9g", "药典未收载", "未核")
    PregnancyUse pregnancy = PregnancyUse::Unverified;
    QStringList groups; // 十八反/十九畏 groups it belongs to (e.g. 乌头类, 诸参, 芍药类)
    QString source;     // 依据: the source of the facts
    QString note;       // 附注
    QString file;       // where the record was read, for messages
    int line = 0;
};

struct IncompatibilityRule
{
    QString kind; // "十八反", "十九畏", or "不宜同用" (a monograph's own 注意)
    QString first;
    QStringList second; // a group or herb name, and what it must not be combined with
    QString source;
    QString file; // where the record was read, for messages
    int line = 0;
};

class HerbTable
{
public:
    HerbTable() = default;

    // Parses a herb table; throws SourceError naming file and line.
    static HerbTable fromText(const QString &text, const QString &fileName);
    // Reads one file, or every *.txt file of a folder in name order, as one
    // table; throws SourceError naming file and line.
    static HerbTable fromPath(const QString &path);
    // Parses several texts (text, file name) as one table.
    static HerbTable fromSources(const QList<std::pair<QString, QString>> &textsAndFiles);
    static const HerbTable &shipped(); // the embedded table, parsed once (thread-safe)

    const std::vector<HerbEntry> &entries() const;
    const std::vector<IncompatibilityRule> &rules() const;

    // Index of the entry a name (药名 or 别名, traditional or simplified)
    // names; -1 if none.
    int resolve(const QString &name) const;
    // The entry and every entry whose parent chain reaches it.
    std::vector<int> withDescendants(int entry) const;
    // Entries in a 十八反/十九畏 group (with descendants).
    std::vector<int> groupMembers(const QString &group) const;
    // Whether a name is a group some entry belongs to.
    bool isGroup(const QString &name) const;

private:
    void indexNames();
    void linkParents();
    void checkGroups(const QHash<QString, std::pair<QString, int>> &groupFirstUse) const;

    std::vector<HerbEntry> m_entries;
    std::vector<IncompatibilityRule> m_rules;
    QHash<QString, int> m_byName;             // folded name or alias → entry
    std::vector<std::vector<int>> m_children; // entry → entries whose parent it is
};
