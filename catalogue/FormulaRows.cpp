// SPDX-License-Identifier: MIT
#include "catalogue/FormulaRows.h"

#include "catalogue/CatalogueListing.h"
#include "catalogue/CompositionText.h"
#include "platform/data/SqliteDatabase.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The row a statement stands on, its columns 编号, 方名, 出处 and 组成 first.
FormulaRow rowAt(const SqliteStatement &row, const std::string &key)
{
    FormulaRow formula{row.integer(0), row.text(1), row.text(2), {}, false};
    if (!row.isNull(3)) {
        if (std::optional<QString> plain = decipheredComposition(row.text(3), key)) {
            formula.composition = std::move(*plain);
            formula.deciphered = true;
        }
    }
    return formula;
}

std::vector<FormulaRow> readRows(const SqliteDatabase &db, const QString &key, const std::atomic<bool> *cancel)
{
    std::vector<FormulaRow> rows;
    {
        SqliteStatement count(db, rowCountStatement());
        if (count.step())
            rows.reserve(std::size_t(count.integer(0)));
    }
    const std::string keyText = key.toStdString();
    QSet<QString> sources;
    SqliteStatement statement(db, formulaRowsStatement());
    while (!(cancel && cancel->load(std::memory_order_relaxed)) && statement.step()) {
        rows.push_back(rowAt(statement, keyText));
        rows.back().source = *sources.insert(rows.back().source);
    }
    return rows;
}

} // namespace

std::vector<FormulaRow> readFormulaRows(const SqliteDatabase &db, const QString &key)
{
    return readRows(db, key, nullptr);
}

std::vector<FormulaRow> readFormulaRowsOfFile(const QString &fileName, const QString &key,
                                              const std::atomic<bool> *cancel)
{
    // Opening a named pipe would wait for a writer that never comes.
    const QFileInfo file(fileName);
    if (file.exists() && !file.isFile())
        throw UserError(u"“%1”不是普通文件，程序不会打开它"_s.arg(fileName));
    const SqliteDatabase db(fileName, SqliteDatabase::Mode::ReadOnly);
    return readRows(db, key, cancel);
}

std::optional<FormulaRecord> readFormulaRecord(const SqliteDatabase &db, const QString &key, qint64 number)
{
    SqliteStatement statement(db, formulaRecordStatement());
    statement.bind(1, number);
    if (!statement.step())
        return std::nullopt;
    FormulaRecord record;
    static_cast<FormulaRow &>(record) = rowAt(statement, key.toStdString());
    record.functions = statement.text(4);
    record.indications = statement.text(5);
    return record;
}
