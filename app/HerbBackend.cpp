// SPDX-License-Identifier: MIT
#include "app/HerbBackend.h"

#include "herbs/HerbIndex.h"
#include "herbs/HerbIndexLoader.h"
#include "herbs/HerbMatcher.h"
#include "herbs/HerbQuery.h"
#include "herbs/HerbTable.h"
#include "herbs/Pinyin.h"
#include "herbs/PrescriptionCheck.h"
#include "platform/data/UnicodeTextRules.h"

using namespace Qt::StringLiterals;

HerbBackend::HerbBackend(QString databaseFile, std::function<const SqliteDatabase &()> database, QString key,
                         QObject *parent)
    : QObject(parent)
    , m_databaseFile(std::move(databaseFile))
    , m_database(std::move(database))
    , m_key(std::move(key))
    , m_matcher(std::make_unique<HerbMatcher>(HerbTable::shipped()))
{
}

HerbBackend::~HerbBackend() = default;

void HerbBackend::load()
{
    if (m_loader || m_index)
        return;
    m_loader = new HerbIndexLoader(m_databaseFile, m_key, HerbTable::shipped(), this);
    connect(m_loader, &HerbIndexLoader::progressChanged, this, &HerbBackend::progress);
    connect(m_loader, &HerbIndexLoader::retrying, this, &HerbBackend::failed);
    connect(m_loader, &HerbIndexLoader::finished, this, &HerbBackend::loaderFinished);
    m_loader->start();
}

void HerbBackend::loaderFinished()
{
    m_index = m_loader->index();
    const QString error = m_loader->errorMessage();
    m_loader->deleteLater();
    m_loader = nullptr;
    if (!m_index) {
        Q_EMIT failed(error.isEmpty() ? u"药物索引未能建立。"_s : error);
        return;
    }
    m_formulas.reserve(std::size_t(m_index->size()));
    for (int position = 0; position < m_index->size(); ++position) {
        const QString name = m_index->name(position);
        m_formulas.push_back({m_index->number(position), name, Pinyin::typedForms(name).join(u' ')});
    }
    Q_EMIT ready();
}

bool HerbBackend::isReady() const
{
    return bool(m_index);
}

void HerbBackend::stopLoading()
{
    if (m_loader)
        m_loader->stop();
}

QString HerbBackend::checkNotice()
{
    return prescriptionCheckNotice();
}

HerbQueryAnswer HerbBackend::query(const QString &text) const
{
    const HerbQuery query = parseHerbQuery(text, *m_matcher);
    HerbQueryAnswer answer;
    answer.reading = query.reading();
    answer.checkText = checkPrescription(query, HerbTable::shipped()).text();
    if (m_index)
        answer.formulas = m_index->search(query);
    return answer;
}

std::optional<FormulaComparison> HerbBackend::compare(qint64 idA, qint64 idB) const
{
    const HerbTable &table = HerbTable::shipped();
    const SqliteDatabase &db = m_database();
    const std::optional<FormulaDetails> first = readFormulaDetails(db, m_key, idA, table);
    const std::optional<FormulaDetails> second = readFormulaDetails(db, m_key, idB, table);
    if (!first || !second)
        return std::nullopt;
    return compareFormulas(*first, *second, table);
}

const std::vector<FormulaChoice> &HerbBackend::formulas() const
{
    return m_formulas;
}

std::optional<qint64> HerbBackend::findFormula(const QString &text) const
{
    if (!m_index)
        return std::nullopt;
    const QString typed = text.trimmed();
    if (const int position = m_index->find(typed); position >= 0)
        return m_index->number(position);
    for (const FormulaChoice &choice : m_formulas)
        if (Pinyin::matches(typed, choice.name))
            return choice.id;
    return std::nullopt;
}

QString HerbBackend::folded(const QString &text)
{
    const std::u16string result =
        searchFolded(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    return QString::fromStdU16String(result);
}
