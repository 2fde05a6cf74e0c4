// SPDX-License-Identifier: MIT
#include "herbs/PrescriptionCheck.h"

#include "herbs/HerbTable.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A herb of the prescription: a table entry and the term that named it.
struct Entered
{
    int entry;
    const QueryTerm *term;
};

// The source as a reader cites it: the work and its entry, without the
// table's bracketed remarks on the copy that was read (those stay in the
// table and its review log).
QString sourceOf(const HerbEntry &entry)
{
    const QStringView source(entry.source);
    qsizetype end = source.size();
    for (const QChar bracket : {u'(', u'（'})
        if (const qsizetype at = source.indexOf(bracket); at > 0)
            end = std::min(end, at);
    const QStringView cited = source.first(end).trimmed();
    return cited.isEmpty() ? u"药物表未注依据"_s : cited.toString();
}

QString grams(double value)
{
    return QString::number(value, 'g', 6) + u'g';
}

// The entries a rule's side stands for: a group's members, or a herb with
// its processed forms and kinds.
std::vector<int> membersOf(const QString &name, const HerbTable &table)
{
    if (table.isGroup(name))
        return table.groupMembers(name);
    return table.withDescendants(table.resolve(name));
}

bool contains(const std::vector<int> &sorted, int entry)
{
    return std::binary_search(sorted.begin(), sorted.end(), entry);
}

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

PrescriptionCheck checkPrescription(const HerbQuery &query, const HerbTable &table)
{
    const std::vector<HerbEntry> &entries = table.entries();
    std::vector<Entered> entered;
    for (const QueryTerm *term : query.included())
        for (const int entry : term->match.entries)
            entered.push_back(Entered{entry, term});
    const auto nameOf = [&](int entry) { return entries[std::size_t(entry)].name; };
    PrescriptionCheck check;
    const auto add = [&](CheckLine::Kind kind, const QString &text) {
        if (std::none_of(check.lines.begin(), check.lines.end(), [&](const CheckLine &l) { return l.text == text; }))
            check.lines.push_back(CheckLine{kind, text});
    };

    // 十八反 and 十九畏: each pair of herbs entered under different names
    // where one falls under a rule's first side and the other under its second.
    for (const QString &kind : {u"十八反"_s, u"十九畏"_s}) {
        const QString verb = kind == u"十八反" ? u"反"_s : u"畏"_s;
        bool found = false;
        for (const IncompatibilityRule &rule : table.rules()) {
            if (rule.kind != kind)
                continue;
            const std::vector<int> first = membersOf(rule.first, table);
            std::vector<int> second;
            for (const QString &name : rule.second)
                for (const int entry : membersOf(name, table))
                    second.push_back(entry);
            std::sort(second.begin(), second.end());
            for (const Entered &a : entered) {
                if (!contains(first, a.entry))
                    continue;
                for (const Entered &b : entered) {
                    if (b.term == a.term || !contains(second, b.entry))
                        continue;
                    found = true;
                    add(CheckLine::Kind::Incompatible, u"%1：%2 与 %3 同用（%4%5%6）。依据：%7"_s.arg(
                                                           kind, nameOf(a.entry), nameOf(b.entry), rule.first, verb,
                                                           rule.second.join(u'、'), rule.source));
                }
            }
        }
        if (!found)
            add(CheckLine::Kind::NothingFound, u"未见%1配伍。"_s.arg(kind));
    }

    // Pregnancy.
    QStringList pregnancyUnverified;
    bool pregnancyFound = false;
    for (const Entered &herb : entered) {
        const HerbEntry &entry = entries[std::size_t(herb.entry)];
        QString word;
        switch (entry.pregnancy) {
        case PregnancyUse::Forbidden: word = u"孕妇禁用"_s; break;
        case PregnancyUse::Avoid: word = u"孕妇忌用"_s; break;
        case PregnancyUse::Caution: word = u"孕妇慎用"_s; break;
        case PregnancyUse::Unverified: pregnancyUnverified.append(entry.name); continue;
        case PregnancyUse::None: continue;
        }
        pregnancyFound = true;
        add(CheckLine::Kind::Pregnancy, u"妊娠：%1 %2。依据：%3"_s.arg(entry.name, word, sourceOf(entry)));
    }
    pregnancyUnverified.removeDuplicates();
    if (!pregnancyUnverified.isEmpty())
        add(CheckLine::Kind::Unverified,
            u"妊娠：%1 的孕妇用药尚未核对药典，不可视为安全。"_s.arg(pregnancyUnverified.join(u'、')));
    if (!pregnancyFound)
        add(CheckLine::Kind::NothingFound, pregnancyUnverified.isEmpty() ? u"未见孕妇禁用、忌用或慎用之药。"_s
                                                                         : u"其余未见孕妇禁用、忌用或慎用之药。"_s);

    // Toxicity.
    QStringList toxicityUnverified;
    bool toxicFound = false;
    for (const Entered &herb : entered) {
        const HerbEntry &entry = entries[std::size_t(herb.entry)];
        QString grade;
        switch (entry.toxicity) {
        case HerbToxicity::Great: grade = u"有大毒"_s; break;
        case HerbToxicity::Toxic: grade = u"有毒"_s; break;
        case HerbToxicity::Slight: grade = u"有小毒"_s; break;
        case HerbToxicity::Unverified: toxicityUnverified.append(entry.name); continue;
        case HerbToxicity::None: continue;
        }
        toxicFound = true;
        add(CheckLine::Kind::Toxic, u"毒性：%1 %2。依据：%3"_s.arg(entry.name, grade, sourceOf(entry)));
    }
    toxicityUnverified.removeDuplicates();
    if (!toxicityUnverified.isEmpty())
        add(CheckLine::Kind::Unverified,
            u"毒性：%1 的毒性尚未核对药典，不可视为无毒。"_s.arg(toxicityUnverified.join(u'、')));
    if (!toxicFound)
        add(CheckLine::Kind::NothingFound,
            toxicityUnverified.isEmpty() ? u"未见有毒之药。"_s : u"其余未见有毒之药。"_s);

    // Doses entered above the range.
    bool doseEntered = false, doseFound = false;
    for (const Entered &herb : entered) {
        if (!herb.term->dose)
            continue;
        doseEntered = true;
        const HerbEntry &entry = entries[std::size_t(herb.entry)];
        // TODO(check): compare every reading of the dose, each with its convention.
        if (!herb.term->dose->understood()) {
            add(CheckLine::Kind::Unverified,
                u"用量：%1 %2，未作比较。"_s.arg(entry.name, describeDose(*herb.term->dose)));
            continue;
        }
        const double dose = herb.term->dose->grams.front().grams;
        if (!entry.dose) {
            add(CheckLine::Kind::Unverified,
                entry.doseText == u"药典未收载"
                    ? u"用量：%1 药典未收载用量，%2 未作比较。"_s.arg(entry.name, grams(dose))
                    : u"用量：%1 的药典用量尚未核对，%2 未作比较，不可视为适量。"_s.arg(entry.name, grams(dose)));
            continue;
        }
        if (dose > entry.dose->maxGrams) {
            doseFound = true;
            add(CheckLine::Kind::Dose, u"用量：%1 %2，超出药典用量 %3。依据：%4"_s.arg(
                                           entry.name, grams(dose), entry.doseText, sourceOf(entry)));
        }
    }
    if (!doseEntered)
        add(CheckLine::Kind::NothingFound, u"未输入剂量，未作用量比较。"_s);
    else if (!doseFound)
        add(CheckLine::Kind::NothingFound, u"未见超出药典用量的剂量。"_s);

    // Names that matched nothing were not checked at all.
    if (!query.unmatched.isEmpty())
        add(CheckLine::Kind::Unrecognised, u"未识别：%1，未作检查。"_s.arg(query.unmatched.join(u'、')));
    return check;
}
