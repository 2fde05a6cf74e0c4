// SPDX-License-Identifier: MIT
#include "catalogue/FormulaRows.h"

#include "catalogue/CatalogueListing.h"
#include "catalogue/CompositionText.h"
#include "platform/data/SqliteDatabase.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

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

struct Reading
{
    const std::function<void(FormulaRow &&)> &take;
    const std::function<void(int, int)> &progress;
    const std::atomic<bool> *cancel;
};

void readRows(const SqliteDatabase &db, const QString &key, const Reading &reading)
{
    int total = 0;
    {
        SqliteStatement count(db, rowCountStatement());
        if (count.step())
            total = int(count.integer(0));
    }
    if (reading.progress)
        reading.progress(0, total);
    // Progress about a hundred times in all, and at the end.
    const int step = std::max(total / 100, 256);
    const std::string keyText = key.toStdString();
    QSet<QString> sources;
    SqliteStatement statement(db, formulaRowsStatement());
    int done = 0;
    while (!(reading.cancel && reading.cancel->load(std::memory_order_relaxed)) && statement.step()) {
        FormulaRow row = rowAt(statement, keyText);
        row.source = *sources.insert(row.source);
        reading.take(std::move(row));
        if (++done % step == 0 && reading.progress)
            reading.progress(done, std::max(total, done));
    }
    if (reading.progress)
        reading.progress(done, std::max(total, done));
}

} // namespace

std::vector<FormulaRow> readFormulaRows(const SqliteDatabase &db, const QString &key)
{
    std::vector<FormulaRow> rows;
    readRows(db, key, Reading{[&](FormulaRow &&row) { rows.push_back(std::move(row)); }, {}, nullptr});
    return rows;
}

void forEachFormulaRowOfFile(const QString &fileName, const QString &key,
                             const std::function<void(FormulaRow &&)> &take,
                             const std::function<void(int, int)> &progress, const std::atomic<bool> *cancel)
{
    // Opening a named pipe would wait for a writer that never comes.
    const QFileInfo file(fileName);
    if (file.exists() && !file.isFile())
        throw UserError(u"“%1”不是普通文件，程序不会打开它"_s.arg(fileName));
    const SqliteDatabase db(fileName, SqliteDatabase::Mode::ReadOnly);
    readRows(db, key, Reading{take, progress, cancel});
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
    record.usage = statement.text(6);
    return record;
}
