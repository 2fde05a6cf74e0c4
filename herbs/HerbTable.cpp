// SPDX-License-Identifier: MIT
#include "herbs/HerbTable.h"

#include "catalogue/FieldRecords.h"
#include "herbs/DoseReading.h"
#include "platform/data/UnicodeTextRules.h"

#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// The resource is compiled into this static library: without a reference
// from code that is linked, its initialiser would be dropped.
static void initHerbResources()
{
    Q_INIT_RESOURCE(herbs);
}

namespace {

const QString HerbStart = u"药名"_s;
const QString RuleStart = u"配伍禁忌"_s;
const QStringList HerbFields = {u"药名"_s, u"别名"_s, u"属"_s,     u"性味"_s, u"毒性"_s,
                                u"用量"_s, u"孕妇"_s, u"反畏组"_s, u"依据"_s, u"附注"_s};
const QStringList RuleFields = {u"配伍禁忌"_s, u"甲"_s, u"乙"_s, u"依据"_s, u"附注"_s};
const QString Unverified = u"未核"_s;
const QString NotInPharmacopoeia = u"药典未收载"_s;
const QString ExternalOnly = u"外用"_s;
const QStringList RuleKinds = {u"十八反"_s, u"十九畏"_s, u"不宜同用"_s};

QString folded(const QString &name)
{
    return searchFoldedText(name).trimmed();
}

[[noreturn]] void fail(const QString &file, int line, const QString &message)
{
    throw SourceError(u"%1: %2"_s.arg(sourcePlace(file, line), message));
}

const QList<FieldRecordKind> &herbTableKinds()
{
    static const QList<FieldRecordKind> kinds{{HerbStart, HerbFields}, {RuleStart, RuleFields}};
    return kinds;
}

HerbToxicity readToxicity(const FieldRecord &record)
{
    const QString *value = record.value(u"毒性"_s);
    if (!value)
        fail(record.file, record.line, u"药名“%1”：缺少字段“毒性”"_s.arg(*record.value(HerbStart)));
    static const QList<std::pair<QString, HerbToxicity>> words = {{u"无"_s, HerbToxicity::None},
                                                                  {u"小毒"_s, HerbToxicity::Slight},
                                                                  {u"有毒"_s, HerbToxicity::Toxic},
                                                                  {u"大毒"_s, HerbToxicity::Great},
                                                                  {Unverified, HerbToxicity::Unverified}};
    for (const auto &[word, toxicity] : words)
        if (*value == word)
            return toxicity;
    fail(record.file, record.lineOf(u"毒性"_s), u"毒性“%1”不可识别：应为 无、小毒、有毒、大毒 或 未核"_s.arg(*value));
}

PregnancyUse readPregnancy(const FieldRecord &record)
{
    const QString *value = record.value(u"孕妇"_s);
    if (!value)
        fail(record.file, record.line, u"药名“%1”：缺少字段“孕妇”"_s.arg(*record.value(HerbStart)));
    static const QList<std::pair<QString, PregnancyUse>> words = {{u"无"_s, PregnancyUse::None},
                                                                  {u"慎用"_s, PregnancyUse::Caution},
                                                                  {u"忌用"_s, PregnancyUse::Avoid},
                                                                  {u"禁用"_s, PregnancyUse::Forbidden},
                                                                  {Unverified, PregnancyUse::Unverified}};
    for (const auto &[word, use] : words)
        if (*value == word)
            return use;
    fail(record.file, record.lineOf(u"孕妇"_s), u"孕妇“%1”不可识别：应为 禁用、慎用、忌用、无 或 未核"_s.arg(*value));
}

// 用量: "3～9g", "0.1～0.5g", "1g", optionally followed by a remark after
// "；", "，" or a bracket ("3～9g；外用适量"); or 药典未收载, or 未核. The
// figures are read by the one dose reader (DoseReading.h).
std::optional<DoseRange> readDoseField(const FieldRecord &record, QString &text)
{
    const QString *value = record.value(u"用量"_s);
    if (!value)
        fail(record.file, record.line, u"药名“%1”：缺少字段“用量”"_s.arg(*record.value(HerbStart)));
    text = *value;
    // A herb for external use only has no oral range.
    if (text == Unverified || text == NotInPharmacopoeia || text.startsWith(ExternalOnly))
        return std::nullopt;
    qsizetype remark = -1;
    for (const char16_t mark : {u'；', u'，', u'（', u'('})
        if (const qsizetype at = text.indexOf(QChar(mark)); at >= 0 && (remark < 0 || at < remark))
            remark = at;
    const QStringView figures = remark < 0 ? QStringView(text) : QStringView(text).left(remark);
    if (const std::optional<GramRange> range = readGramRange(figures);
        range && remark + 1 != text.size() && range->low > 0 && range->low <= range->high)
        return DoseRange{range->low, range->high};
    fail(record.file, record.lineOf(u"用量"_s),
         u"用量“%1”不可识别：应如“3～9g”（小者在前，单位 g），或为“外用适量”“药典未收载”“未核”"_s.arg(text));
}

HerbEntry readEntry(const FieldRecord &record)
{
    HerbEntry entry;
    entry.file = record.file;
    entry.line = record.line;
    entry.name = *record.value(HerbStart);
    if (entry.name.isEmpty())
        fail(record.file, record.line, u"药名为空"_s);
    entry.aliases = listValue(record.text(u"别名"_s));
    entry.parent = record.text(u"属"_s);
    entry.nature = record.text(u"性味"_s);
    entry.toxicity = readToxicity(record);
    entry.dose = readDoseField(record, entry.doseText);
    entry.pregnancy = readPregnancy(record);
    entry.groups = listValue(record.text(u"反畏组"_s));
    entry.source = record.text(u"依据"_s);
    entry.note = record.text(u"附注"_s);
    const bool hasFact = entry.toxicity != HerbToxicity::Unverified || entry.doseText != Unverified
                         || entry.pregnancy != PregnancyUse::Unverified;
    if (hasFact && entry.source.isEmpty())
        fail(record.file, record.line, u"药名“%1”：已核的毒性、用量或孕妇须写明“依据”"_s.arg(entry.name));
    return entry;
}

IncompatibilityRule readRule(const FieldRecord &record)
{
    IncompatibilityRule rule;
    rule.file = record.file;
    rule.line = record.line;
    rule.kind = *record.value(RuleStart);
    if (!RuleKinds.contains(rule.kind))
        fail(record.file, record.line, u"配伍禁忌“%1”不可识别：应为 十八反、十九畏 或 不宜同用"_s.arg(rule.kind));
    const QString *first = record.value(u"甲"_s);
    const QString *second = record.value(u"乙"_s);
    const QString *source = record.value(u"依据"_s);
    if (!first || first->isEmpty() || !second || listValue(*second).isEmpty())
        fail(record.file, record.line, u"配伍禁忌须有“甲”和“乙”"_s);
    if (!source || source->isEmpty())
        fail(record.file, record.line, u"配伍禁忌须写明“依据”"_s);
    rule.first = *first;
    rule.second = listValue(*second);
    rule.source = *source;
    return rule;
}

} // namespace

HerbTable HerbTable::fromText(const QString &text, const QString &fileName)
{
    return fromSources({{text, fileName}});
}

HerbTable HerbTable::fromSources(const QList<std::pair<QString, QString>> &textsAndFiles)
{
    HerbTable table;
    QHash<QString, std::pair<QString, int>> groupFirstUse; // group → where first named
    for (const auto &[text, fileName] : textsAndFiles) {
        for (const FieldRecord &record : parseFieldRecords(text, fileName, herbTableKinds())) {
            if (record.kind() != HerbStart) {
                table.m_rules.push_back(readRule(record));
                continue;
            }
            HerbEntry entry = readEntry(record);
            for (const QString &group : std::as_const(entry.groups))
                if (!groupFirstUse.contains(group))
                    groupFirstUse.insert(group, {record.file, record.lineOf(u"反畏组"_s)});
            table.m_entries.push_back(std::move(entry));
        }
    }
    table.indexNames();
    table.linkParents();
    table.checkGroups(groupFirstUse);
    return table;
}

// Names and aliases: each names exactly one entry, traditional and
// simplified forms alike.
void HerbTable::indexNames()
{
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const HerbEntry &entry = m_entries[std::size_t(i)];
        QStringList names{entry.name};
        names += entry.aliases;
        for (const QString &name : std::as_const(names)) {
            const QString key = folded(name);
            if (const auto other = m_byName.constFind(key); other != m_byName.constEnd()) {
                const HerbEntry &first = m_entries[std::size_t(*other)];
                if (*other == i)
                    fail(entry.file, entry.line, u"药名“%1”：别名“%2”与药名或另一别名相同"_s.arg(entry.name, name));
                fail(entry.file, entry.line,
                     u"药名“%1”：名称“%2”已用于%3:%4 的“%5”"_s.arg(entry.name, name, first.file)
                         .arg(first.line)
                         .arg(first.name));
            }
            m_byName.insert(key, i);
        }
    }
}

// Parents exist, are named by their 药名, and never lead back to the entry.
void HerbTable::linkParents()
{
    m_children.assign(m_entries.size(), {});
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const HerbEntry &entry = m_entries[std::size_t(i)];
        if (entry.parent.isEmpty())
            continue;
        const int parent = resolve(entry.parent);
        if (parent < 0)
            fail(entry.file, entry.line, u"药名“%1”：属“%2”不在药物表中"_s.arg(entry.name, entry.parent));
        if (m_entries[std::size_t(parent)].name != entry.parent)
            fail(entry.file, entry.line,
                 u"药名“%1”：属须写药名“%2”，不写别名“%3”"_s.arg(entry.name, m_entries[std::size_t(parent)].name,
                                                                 entry.parent));
        m_children[std::size_t(parent)].push_back(i);
    }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        int at = i;
        for (std::size_t steps = 0; steps <= m_entries.size(); ++steps) {
            const QString &parent = m_entries[std::size_t(at)].parent;
            if (parent.isEmpty())
                break;
            at = resolve(parent);
            if (at == i)
                fail(m_entries[std::size_t(i)].file, m_entries[std::size_t(i)].line,
                     u"药名“%1”：“属”成环"_s.arg(m_entries[std::size_t(i)].name));
        }
    }
}

// Groups: no group shares a name with a herb; every group a rule names has
// members, and every group an entry names is used by a rule.
void HerbTable::checkGroups(const QHash<QString, std::pair<QString, int>> &groupFirstUse) const
{
    QSet<QString> groupsInRules;
    for (auto group = groupFirstUse.cbegin(); group != groupFirstUse.cend(); ++group)
        if (resolve(group.key()) >= 0)
            fail(group.value().first, group.value().second, u"反畏组“%1”与药名或别名同名"_s.arg(group.key()));
    for (const IncompatibilityRule &rule : m_rules) {
        QStringList names{rule.first};
        names += rule.second;
        for (const QString &name : std::as_const(names)) {
            if (isGroup(name)) {
                groupsInRules.insert(name);
                continue;
            }
            if (resolve(name) < 0)
                fail(rule.file, rule.line, u"配伍禁忌：“%1”既非药名、别名，亦非有成员的反畏组"_s.arg(name));
        }
    }
    for (auto group = groupFirstUse.cbegin(); group != groupFirstUse.cend(); ++group)
        if (!groupsInRules.contains(group.key()))
            fail(group.value().first, group.value().second, u"反畏组“%1”未见于任何配伍禁忌"_s.arg(group.key()));
}

HerbTable HerbTable::fromPath(const QString &path)
{
    QList<std::pair<QString, QString>> sources;
    for (const QString &fileName : sourceFiles(path))
        sources.append({readSourceText(fileName), fileName});
    return fromSources(sources);
}

const HerbTable &HerbTable::shipped()
{
    // A function's static is made once, the first caller making it and any
    // other waiting for it.
    static const HerbTable table = [] {
        initHerbResources();
        return fromPath(u":/herbs"_s);
    }();
    return table;
}

const std::vector<HerbEntry> &HerbTable::entries() const
{
    return m_entries;
}

const std::vector<IncompatibilityRule> &HerbTable::rules() const
{
    return m_rules;
}

int HerbTable::resolve(const QString &name) const
{
    // The keys are folded text, and folding twice gives what folding once
    // gives: a name that is a key as written needs no folding. Names as the
    // compositions write them mostly are.
    if (const auto found = m_byName.constFind(name); found != m_byName.constEnd())
        return *found;
    return m_byName.value(folded(name), -1);
}

std::vector<int> HerbTable::withDescendants(int entry) const
{
    if (entry < 0 || entry >= int(m_entries.size()))
        return {};
    std::vector<int> found{entry};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const int child : m_children[std::size_t(found[i])])
            found.push_back(child);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<int> HerbTable::groupMembers(const QString &group) const
{
    std::vector<int> members;
    const QString key = folded(group);
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const QStringList &groups = m_entries[std::size_t(i)].groups;
        if (std::any_of(groups.begin(), groups.end(), [&](const QString &g) { return folded(g) == key; }))
            for (const int member : withDescendants(i))
                members.push_back(member);
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    return members;
}

bool HerbTable::isGroup(const QString &name) const
{
    const QString key = folded(name);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const HerbEntry &entry) {
        return std::any_of(entry.groups.begin(), entry.groups.end(),
                           [&](const QString &g) { return folded(g) == key; });
    });
}
