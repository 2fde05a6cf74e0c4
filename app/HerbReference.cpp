// SPDX-License-Identifier: MIT
#include "app/HerbReference.h"

#include "catalogue/FormulaRows.h"
#include "herbs/HerbFacts.h"
#include "herbs/HerbIndex.h"
#include "herbs/HerbIndexLoader.h"
#include "herbs/HerbMatcher.h"
#include "herbs/HerbTable.h"
#include "herbs/Pinyin.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/data/UnicodeTextRules.h"
#include "platform/data/UserError.h"

using namespace Qt::StringLiterals;

HerbReference::HerbReference(QString workingFile, QString compositionKey, QObject *parent)
    : QObject(parent)
    , m_workingFile(std::move(workingFile))
    , m_compositionKey(std::move(compositionKey))
    , m_matcher(std::make_unique<HerbMatcher>(HerbTable::shipped()))
{
}

HerbReference::~HerbReference() = default;

void HerbReference::load()
{
    if (m_loader || m_index)
        return;
    m_loader = new HerbIndexLoader(m_workingFile, m_compositionKey, HerbTable::shipped(), this);
    connect(m_loader, &HerbIndexLoader::progressChanged, this, &HerbReference::progress);
    connect(m_loader, &HerbIndexLoader::finished, this, &HerbReference::loaderFinished);
    m_loader->start();
}

void HerbReference::loaderFinished()
{
    m_index = m_loader->index();
    const QString error = m_loader->errorMessage();
    m_loader->deleteLater();
    m_loader = nullptr;
    if (!m_index) {
        Q_EMIT failed(error.isEmpty() ? u"药物索引未能建立。"_s : error);
        return;
    }
    m_choices.reserve(std::size_t(m_index->size()));
    for (int position = 0; position < m_index->size(); ++position) {
        const QString name = m_index->name(position);
        const QString keys = searchFoldedText(name) + u' ' + Pinyin::typedForms(name).join(u' ');
        m_choices.push_back({m_index->number(position), name, keys});
    }
    Q_EMIT ready();
}

void HerbReference::stopLoading()
{
    if (m_loader)
        m_loader->stop();
}

HerbQuery HerbReference::readQuery(const QString &text) const
{
    return parseHerbQuery(text, *m_matcher);
}

FormulaHits HerbReference::search(const HerbQuery &query) const
{
    return m_index ? m_index->search(query) : FormulaHits();
}

PrescriptionCheck HerbReference::check(const HerbQuery &query)
{
    return checkPrescription(query, HerbTable::shipped());
}

PrescriptionCheck HerbReference::check(const Prescription &prescription)
{
    return checkPrescription(prescription, HerbTable::shipped());
}

QString HerbReference::nameOf(qint64 number) const
{
    for (const FormulaChoice &choice : m_choices)
        if (choice.number == number)
            return choice.name;
    return QString::number(number);
}

[[noreturn]] void HerbReference::formulaGone(qint64 number) const
{
    throw UserError(u"方剂“%1”已不在方剂库中，它可能已被删除。"_s.arg(nameOf(number)));
}

FormulaDetails HerbReference::formulaDetails(qint64 number) const
{
    const SqliteDatabase db(m_workingFile, SqliteDatabase::Mode::ReadOnly);
    std::optional<FormulaDetails> found = readFormulaDetails(db, m_compositionKey, number, HerbTable::shipped());
    if (!found)
        formulaGone(number);
    return std::move(*found);
}

FormulaComparison HerbReference::compare(qint64 first, qint64 second) const
{
    return compareFormulas(formulaDetails(first), formulaDetails(second), HerbTable::shipped());
}

QStringList HerbReference::unreadableFormulas() const
{
    return m_index ? m_index->unreadable() : QStringList();
}

int HerbReference::herbEntry(const QString &name)
{
    return HerbTable::shipped().resolve(name);
}

QString HerbReference::herbName(int entry)
{
    return HerbTable::shipped().entries()[std::size_t(entry)].name;
}

QString HerbReference::herbFacts(int entry)
{
    return herbFactsText(entry, HerbTable::shipped());
}

DosedFormula HerbReference::dosedFormula(qint64 number) const
{
    const SqliteDatabase db(m_workingFile, SqliteDatabase::Mode::ReadOnly);
    const std::optional<FormulaRecord> record = readFormulaRecord(db, m_compositionKey, number);
    if (!record)
        formulaGone(number);
    return DosedFormula::fromRecord(*record, DoseTables::shipped(), HerbTable::shipped());
}

const std::vector<DoseScheme> &HerbReference::doseSchemes()
{
    return DoseTables::shipped().schemes();
}

DoseComparison HerbReference::compareDoses(const DosedFormula &formula, const std::vector<const DoseScheme *> &schemes,
                                           int servings)
{
    return ::compareDoses(formula, schemes, servings, DoseTables::shipped(), HerbTable::shipped());
}

std::vector<qint64> HerbReference::formulasFitting(const QString &typed) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || !m_index)
        return {};
    if (const int position = m_index->find(text); position >= 0)
        return {m_index->number(position)};
    std::vector<qint64> byPinyin, byKeys;
    const QString folded = searchFoldedText(text);
    for (const FormulaChoice &choice : m_choices) {
        if (Pinyin::matches(text, choice.name))
            byPinyin.push_back(choice.number);
        if (choice.keys.contains(folded, Qt::CaseInsensitive))
            byKeys.push_back(choice.number);
    }
    return byPinyin.empty() ? byKeys : byPinyin;
}
