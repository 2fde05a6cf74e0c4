// SPDX-License-Identifier: MIT
#include "herbs/PrescriptionCheck.h"

#include "herbs/HerbFacts.h"
#include "herbs/HerbTable.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Severity = CheckLine::Severity;
using Kind = CheckLine::Kind;

// What every rule is given: the prescription, the table, and where its lines go.
struct Context
{
    const Prescription &prescription;
    const HerbTable &table;
    std::vector<CheckLine> &lines;

    const HerbEntry &entry(int index) const { return table.entries()[std::size_t(index)]; }
    const QString &name(int index) const { return entry(index).name; }
    int recognised() const { return int(prescription.herbs.size()); }
    void add(Severity severity, Kind kind, const QString &text) const
    {
        static const std::array<QString, 4> Marks = {u"【警示】"_s, u"【注意】"_s, u"【未核】"_s, u"【说明】"_s};
        lines.push_back(CheckLine{severity, kind, Marks[std::size_t(severity)] + text});
    }
    // "所识别的3味中": what a line that found nothing holds over.
    QString overRecognised() const { return u"所识别的"_s + QString::number(recognised()) + u"味中"_s; }
};

QString grams(double value)
{
    return QString::number(value, 'g', 6) + u'g';
}

// ---- Names that were not checked ----------------------------------------

void unrecognisedNames(const Context &c)
{
    if (!c.prescription.unrecognised.isEmpty())
        c.add(Severity::Hazard, Kind::Unrecognised,
              u"以下药物未能识别，未作任何检查："_s + c.prescription.unrecognised.join(u'、'));
    const QStringList &unread = c.prescription.unread;
    if (!unread.isEmpty()) {
        // A paste of thousands of names is named by its first few.
        const QString names = unread.mid(0, 10).join(u'、') + (unread.size() > 10 ? u"等"_s : QString());
        c.add(Severity::Hazard, Kind::Unrecognised,
              u"只读前%1味，以下%2味未作任何检查："_s.arg(MaxQueryTerms).arg(unread.size()) + names);
    }
}

void ambiguousNames(const Context &c)
{
    for (const AmbiguousName &name : c.prescription.ambiguous) {
        QStringList candidates;
        for (const int entry : name.candidates)
            candidates.append(c.name(entry));
        c.add(Severity::Hazard, Kind::Ambiguous,
              u"“"_s + name.written + u"”可指多味药（"_s + candidates.join(u'、')
                  + u"），未作任何检查，请写出药物全名。"_s);
    }
}

void nothingRecognised(const Context &c)
{
    if (c.recognised() == 0)
        c.add(Severity::Info, Kind::NothingFound, u"没有可检查的药物，未作检查。"_s);
}

// ---- 十八反, 十九畏 and the monographs' own pairs -------------------------

const std::array<QString, 3> PairKinds = {u"十八反"_s, u"十九畏"_s, u"不宜同用"_s};
// How a line that found none names each kind.
const std::array<QString, 3> PairKindsAbsent = {u"十八反"_s, u"十九畏"_s, u"药典注明不宜同用"_s};

// Where an entry stands in a rule: on its first side (甲) or its second
// (乙), under which of that side's names.
struct RuleSide
{
    int rule = 0;
    int side = 0;
    int name = 0;
};

// Every entry with the rule sides it falls under: built from the rules, so
// that each herb of a prescription is looked up once.
QHash<int, std::vector<RuleSide>> sidesByEntry(const HerbTable &table)
{
    QHash<int, std::vector<RuleSide>> sides;
    const std::vector<IncompatibilityRule> &rules = table.rules();
    for (int r = 0; r < int(rules.size()); ++r) {
        const std::array<QStringList, 2> names = {QStringList{rules[std::size_t(r)].first},
                                                  rules[std::size_t(r)].second};
        for (int side = 0; side < 2; ++side) {
            QSet<int> placed; // an entry under two names of one side stands under the first
            for (int n = 0; n < int(names[std::size_t(side)].size()); ++n)
                for (const int entry : ruleSideMembers(names[std::size_t(side)][n], table))
                    if (!placed.contains(entry)) {
                        placed.insert(entry);
                        sides[entry].push_back(RuleSide{r, side, n});
                    }
        }
    }
    return sides;
}

// "甘草反甘遂", "半夏不宜与附子同用": the rule, its second side cut to the
// name the herb stands under.
QString reasonOf(const IncompatibilityRule &rule, int secondName)
{
    const QString &second = rule.second[secondName];
    if (rule.kind == PairKinds[2])
        return rule.first + u"不宜与"_s + second + u"同用"_s;
    return rule.first + (rule.kind == PairKinds[0] ? u"反"_s : u"畏"_s) + second;
}

// One pair of herbs with every rule that names it.
struct PairFinding
{
    int first = 0, second = 0; // entries, as the first rule that names the pair orders them
    QStringList kinds, reasons, citations;
};

void appendOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

// A herb standing on a rule's side, under the name of that side.
struct OnSide
{
    int entry = 0;
    int name = 0;
};

class PairFindings
{
public:
    void add(int a, const OnSide &b, const IncompatibilityRule &rule)
    {
        if (a == b.entry)
            return;
        const auto key = std::minmax(a, b.entry);
        auto at = m_at.constFind(key);
        if (at == m_at.constEnd()) {
            at = m_at.insert(key, m_pairs.size());
            m_pairs.push_back(PairFinding{a, b.entry, {}, {}, {}});
        }
        PairFinding &pair = m_pairs[*at];
        appendOnce(pair.kinds, rule.kind);
        appendOnce(pair.reasons, reasonOf(rule, b.name));
        appendOnce(pair.citations, ruleCitation(rule));
    }
    const std::vector<PairFinding> &pairs() const { return m_pairs; }

private:
    std::vector<PairFinding> m_pairs;
    QHash<std::pair<int, int>, std::size_t> m_at;
};

// The pairs of the prescription, rhymes before monographs, each once.
std::vector<PairFinding> findPairs(const Context &c)
{
    const std::vector<IncompatibilityRule> &rules = c.table.rules();
    const QHash<int, std::vector<RuleSide>> sides = sidesByEntry(c.table);
    std::vector<std::array<std::vector<OnSide>, 2>> onSide(rules.size());
    for (const PrescribedHerb &herb : c.prescription.herbs)
        for (const RuleSide &side : sides.value(herb.entry))
            onSide[std::size_t(side.rule)][std::size_t(side.side)].push_back(OnSide{herb.entry, side.name});

    PairFindings findings;
    for (const QString &kind : PairKinds)
        for (std::size_t r = 0; r < rules.size(); ++r)
            if (rules[r].kind == kind)
                for (const OnSide &a : onSide[r][0])
                    for (const OnSide &b : onSide[r][1])
                        findings.add(a.entry, b, rules[r]);
    return findings.pairs();
}

void incompatiblePairs(const Context &c)
{
    QSet<QString> found;
    for (const PairFinding &pair : findPairs(c)) {
        c.add(Severity::Hazard, Kind::Incompatible,
              pair.kinds.join(u'、') + u"："_s + c.name(pair.first) + u" 与 "_s + c.name(pair.second) + u" 同用（"_s
                  + pair.reasons.join(u'；') + u"）。依据："_s + pair.citations.join(u'；'));
        for (const QString &kind : pair.kinds)
            found.insert(kind);
    }
    QStringList absent;
    for (std::size_t k = 0; k < PairKinds.size(); ++k)
        if (!found.contains(PairKinds[k]))
            absent.append(PairKindsAbsent[k]);
    if (c.recognised() > 0 && !absent.isEmpty())
        c.add(Severity::Info, Kind::NothingFound, c.overRecognised() + u"未见"_s + absent.join(u'、') + u"之配伍。"_s);
}

// ---- Pregnancy and toxicity: one rule, a row for each ---------------------

struct Grade
{
    QString word; // 孕妇禁用, 有大毒 ...
    Severity severity;
};

// How grave each grade is; a grade not listed (无, 未核) is no finding. 忌用
// is stronger than 慎用: a hazard, with 禁用.
// clang-format off
const std::pair<PregnancyUse, Severity> PregnancySeverities[] = {
    {PregnancyUse::Forbidden, Severity::Hazard}, {PregnancyUse::Avoid, Severity::Hazard},
    {PregnancyUse::Caution, Severity::Caution}};
const std::pair<HerbToxicity, Severity> ToxicitySeverities[] = {
    {HerbToxicity::Great, Severity::Hazard}, {HerbToxicity::Toxic, Severity::Caution},
    {HerbToxicity::Slight, Severity::Caution}};
// clang-format on

template<typename Value, std::size_t N>
std::optional<Grade> gradeOf(Value value, const QString &word, const std::pair<Value, Severity> (&severities)[N])
{
    for (const auto &[graded, severity] : severities)
        if (graded == value)
            return Grade{word, severity};
    return std::nullopt;
}

struct GradedFact
{
    QString heading; // 妊娠
    Kind kind;
    std::optional<Grade> (*grade)(const HerbEntry &); // nullopt for 无 and 未核
    bool (*unverified)(const HerbEntry &);
    QString unverifiedText; // after the names
    QString absentText;     // what was not found
};

// clang-format off
const GradedFact Pregnancy = {u"妊娠"_s, Kind::Pregnancy,
    [](const HerbEntry &e) { return gradeOf(e.pregnancy, pregnancyWord(e.pregnancy), PregnancySeverities); },
    [](const HerbEntry &e) { return e.pregnancy == PregnancyUse::Unverified; },
    u" 的孕妇用药尚未核对药典，不可视为安全。"_s, u"孕妇禁用、忌用或慎用之药。"_s};
const GradedFact Toxicity = {u"毒性"_s, Kind::Toxic,
    [](const HerbEntry &e) { return gradeOf(e.toxicity, toxicityWord(e.toxicity), ToxicitySeverities); },
    [](const HerbEntry &e) { return e.toxicity == HerbToxicity::Unverified; },
    u" 的毒性尚未核对药典，不可视为无毒。"_s, u"有毒之药。"_s};
// clang-format on

void gradedFact(const Context &c, const GradedFact &fact)
{
    QStringList unverified;
    bool found = false;
    for (const PrescribedHerb &herb : c.prescription.herbs) {
        const HerbEntry &entry = c.entry(herb.entry);
        if (fact.unverified(entry)) {
            unverified.append(entry.name);
        } else if (const std::optional<Grade> grade = fact.grade(entry)) {
            found = true;
            c.add(grade->severity, fact.kind,
                  fact.heading + u"："_s + entry.name + u' ' + grade->word + u"。依据："_s + citedSource(entry.source));
        }
    }
    if (!unverified.isEmpty())
        c.add(Severity::Unchecked, Kind::Unverified,
              fact.heading + u"："_s + unverified.join(u'、') + fact.unverifiedText);
    const int verified = c.recognised() - int(unverified.size());
    if (found || verified == 0)
        return;
    const QString over = unverified.isEmpty() ? c.overRecognised()
                                              : c.overRecognised() + u"，已核的"_s + QString::number(verified) + u"味";
    c.add(Severity::Info, Kind::NothingFound, over + u"未见"_s + fact.absentText);
}

// ---- Doses ----------------------------------------------------------------

enum class DoseOutcome { NotCompared, Within, Above };

// Whether a dose is written as the grams it reads to ("6", "6g"): then the
// reading alone is shown.
bool isPlainGrams(const DoseReading &dose)
{
    const QString written = dose.written.toLower().remove(u' ');
    const double value = dose.grams.front().grams;
    return written == grams(value) || written == QString::number(value, 'g', 6);
}

// A dose the table has no range for: said, never taken as within range.
void doseWithoutRange(const Context &c, const HerbEntry &entry, const DoseReading &dose)
{
    QStringList readings;
    for (const DoseGrams &reading : dose.grams)
        readings.append(grams(reading.grams));
    const QString read = readings.join(u'或');
    if (entry.doseText == u"未核")
        c.add(Severity::Unchecked, Kind::Unverified,
              u"用量："_s + entry.name + u" 的药典用量尚未核对，"_s + read + u" 未作比较，不可视为适量。"_s);
    else if (entry.doseText == u"药典未收载")
        c.add(Severity::Unchecked, Kind::Unverified,
              u"用量："_s + entry.name + u" 药典未收载用量，"_s + read + u" 未作比较。"_s);
    else
        c.add(Severity::Unchecked, Kind::Unverified,
              u"用量："_s + entry.name + u" 药典用量作“"_s + entry.doseText + u"”，"_s + read + u" 未作比较。"_s);
}

// Every reading of one dose against the range, each with its convention.
DoseOutcome compareDose(const Context &c, const HerbEntry &entry, const DoseReading &dose)
{
    if (!dose.understood()) {
        c.add(Severity::Hazard, Kind::Dose,
              u"用量："_s + entry.name + u" “"_s + dose.written + u"”剂量无法识别，未作比较，不可视为适量。"_s);
        return DoseOutcome::NotCompared;
    }
    if (!entry.dose) {
        doseWithoutRange(c, entry, dose);
        return DoseOutcome::NotCompared;
    }
    bool above = false, convention = false;
    QStringList clauses;
    for (const DoseGrams &reading : dose.grams) {
        const bool over = reading.grams > entry.dose->maxGrams;
        above = above || over;
        convention = convention || !reading.convention.isEmpty();
        const QString read = reading.convention.isEmpty()
                                 ? grams(reading.grams)
                                 : QString(grams(reading.grams) + u"（"_s + reading.convention + u"）"_s);
        const QString range = over ? QString(u"，超出药典用量 "_s + entry.doseText)
                                   : QString(u"，在药典用量 "_s + entry.doseText + u" 之内"_s);
        clauses.append(read + range);
    }
    // Within the range a dose is said only where a convention read it.
    if (!above && !convention)
        return DoseOutcome::Within;
    const bool showWritten = convention || !isPlainGrams(dose);
    c.add(above ? Severity::Hazard : Severity::Info, Kind::Dose,
          u"用量："_s + entry.name + u' ' + (showWritten ? dose.written + u"："_s : QString()) + clauses.join(u'；')
              + u"。依据："_s + citedSource(entry.source));
    return above ? DoseOutcome::Above : DoseOutcome::Within;
}

void doses(const Context &c)
{
    bool entered = false, above = false;
    int compared = 0;
    for (const PrescribedHerb &herb : c.prescription.herbs) {
        bool herbCompared = false;
        for (const DoseReading &dose : herb.doses) {
            entered = true;
            const DoseOutcome outcome = compareDose(c, c.entry(herb.entry), dose);
            above = above || outcome == DoseOutcome::Above;
            herbCompared = herbCompared || outcome != DoseOutcome::NotCompared;
        }
        compared += herbCompared ? 1 : 0;
    }
    if (c.recognised() > 0 && !entered)
        c.add(Severity::Info, Kind::NothingFound, u"未输入剂量，未作用量比较。"_s);
    else if (!above && compared > 0)
        c.add(Severity::Info, Kind::NothingFound,
              u"已比较用量的"_s + QString::number(compared) + u"味中未见超出药典用量的剂量。"_s);
}

// ---- The rules, in the order their lines come within one severity ---------

using Rule = void (*)(const Context &);
const Rule Rules[] = {
    unrecognisedNames,
    ambiguousNames,
    incompatiblePairs,
    [](const Context &c) { gradedFact(c, Pregnancy); },
    [](const Context &c) { gradedFact(c, Toxicity); },
    doses,
    nothingRecognised,
};

} // namespace

QString PrescriptionCheck::text() const
{
    QStringList texts;
    for (const CheckLine &line : lines)
        texts.append(line.text);
    return texts.join(u'\n');
}

QString prescriptionCheckNotice()
{
    return u"以下提示依据药物表所载药典与教材内容，仅供具备中医药专业知识者参考，不能代替医师的判断。"_s;
}

Prescription prescriptionOf(const HerbQuery &query)
{
    Prescription prescription;
    prescription.unread = query.unread;
    QHash<int, std::size_t> herbAt;
    QSet<QString> named;                     // names already listed as unrecognised or ambiguous
    QSet<std::pair<int, QString>> dosesSeen; // each dose of a herb once
    for (const QueryTerm &term : query.terms) {
        if (term.excluded)
            continue;
        const std::vector<int> &entries = term.match.entries;
        if (entries.size() != 1) {
            if (named.contains(term.text))
                continue;
            named.insert(term.text);
            if (entries.empty())
                prescription.unrecognised.append(term.text);
            else
                prescription.ambiguous.push_back(AmbiguousName{term.text, entries});
            continue;
        }
        auto at = herbAt.constFind(entries.front());
        if (at == herbAt.constEnd()) {
            at = herbAt.insert(entries.front(), prescription.herbs.size());
            prescription.herbs.push_back(PrescribedHerb{entries.front(), {}});
        }
        std::optional<DoseReading> dose = term.dose;
        if (dose && !dosesSeen.contains({entries.front(), dose->written})) {
            dosesSeen.insert({entries.front(), dose->written});
            prescription.herbs[*at].doses.push_back(std::move(*dose));
        }
    }
    return prescription;
}

PrescriptionCheck checkPrescription(const Prescription &prescription, const HerbTable &table)
{
    PrescriptionCheck check;
    const Context context{prescription, table, check.lines};
    for (const Rule rule : Rules)
        rule(context);
    std::stable_sort(check.lines.begin(), check.lines.end(),
                     [](const CheckLine &a, const CheckLine &b) { return a.severity < b.severity; });
    return check;
}

PrescriptionCheck checkPrescription(const HerbQuery &query, const HerbTable &table)
{
    return checkPrescription(prescriptionOf(query), table);
}
