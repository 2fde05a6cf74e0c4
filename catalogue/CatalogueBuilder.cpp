// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueBuilder.h"

#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "platform/data/FileReplace.h"
#include "platform/data/SqliteDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString recordPlace(const SourceRecord &record)
{
    return u"%1:%2: 方名“%3”"_s.arg(record.file).arg(record.line).arg(record.name());
}

// What is wrong with a stored composition; empty when it deciphers to a
// text that enciphers back to it.
QString compositionFault(const QString &stored, const std::string &key)
{
    const QString plain = decipherComposition(stored, key);
    if (plain.isEmpty())
        return u"组成无法解密（不是完整的十六进制密文，或解密结果以零字节开头）"_s;
    try {
        if (encipherComposition(plain, key) != stored.toUpper())
            return u"组成解密后不能还原（密文不完整或密钥不对）"_s;
    } catch (const std::invalid_argument &) {
        return u"组成解密后不是 GBK 文本（密钥不对或密文损坏）"_s;
    }
    return {};
}

} // namespace

void validateRecords(const QList<SourceRecord> &records, const std::string &key)
{
    QSet<QString> names;
    for (const SourceRecord &record : records) {
        const QString place = recordPlace(record);
        const QString name = record.name();
        if (name.isEmpty())
            throw SourceError(place + u"：方名为空"_s);
        const QString nameKey = name.toCaseFolded();
        if (names.contains(nameKey))
            throw SourceError(place + u"：方名重复"_s);
        names.insert(nameKey);
        for (std::size_t i = 1; i < DataColumns.size(); ++i) {
            const ColumnSpec &column = DataColumns[i];
            const auto &value = record.fields[i];
            if (value && column.maxLength > 0 && value->size() > column.maxLength)
                throw SourceError(place
                                  + u"：%1 有 %2 字，超过 %3 字"_s.arg(QString::fromUtf16(column.name))
                                        .arg(value->size())
                                        .arg(column.maxLength));
        }
        if (const auto &composition = record.fields[CompositionColumn]) {
            if (composition->trimmed().isEmpty())
                throw SourceError(place + u"：组成为空"_s);
            if (composition->contains(QChar(0)))
                throw SourceError(place + u"：组成含有零字符"_s);
            if (!toGbk(*composition))
                throw SourceError(place + u"：组成含有 GBK 无法表示的字符"_s);
            if (decipherComposition(encipherComposition(*composition, key), key) != *composition)
                throw SourceError(place + u"：组成加密后不能还原"_s);
        }
    }
}

int buildCatalogue(const QString &sourcePath, const QString &outFile, const std::string &key)
{
    // Only a regular file is ever replaced: a folder, a device, a pipe or a
    // link at the output is left as it is.
    const QFileInfo out(outFile);
    if (out.isSymLink() || (out.exists() && !out.isFile()))
        throw SourceError(u"%1: 已存在且不是普通文件（目录、设备、管道或链接），未改动"_s.arg(outFile));
    if (isReadAsSource(outFile, sourcePath))
        throw SourceError(u"%1: 输出文件是源文件或会被当作源文件读取，未改动"_s.arg(outFile));
    const QList<SourceRecord> records = readCatalogueSource(sourcePath);
    if (records.isEmpty())
        throw SourceError(u"%1: 没有任何记录"_s.arg(sourcePath));
    validateRecords(records, key);

    // Written beside the target and renamed into place, so that a failure
    // leaves no output and a reader never sees half a catalogue.
    const QString partial = outFile + u".partial"_s;
    QFile::remove(partial);
    try {
        {
            SqliteDatabase db(partial, SqliteDatabase::Mode::Create);
            createCatalogueSchema(db);
            db.exec(u"BEGIN"_s);
            QStringList names, marks;
            for (std::size_t i = 1; i < DataColumns.size(); ++i) {
                names << QString::fromUtf16(DataColumns[i].name);
                marks << u"?"_s;
            }
            SqliteStatement insert(db, u"INSERT INTO data (%1) VALUES (%2)"_s.arg(names.join(u','), marks.join(u',')));
            for (const SourceRecord &record : records) {
                for (std::size_t i = 1; i < DataColumns.size(); ++i) {
                    const auto &value = record.fields[i];
                    if (!value)
                        insert.bindNull(int(i));
                    else if (int(i) == CompositionColumn)
                        insert.bind(int(i), encipherComposition(*value, key));
                    else
                        insert.bind(int(i), *value);
                }
                try {
                    insert.step();
                } catch (const DatabaseError &error) {
                    throw SourceError(recordPlace(record) + u"："_s + error.message());
                }
                insert.reset();
            }
            db.exec(u"COMMIT"_s);
            db.exec(u"VACUUM"_s);
        }
        // One rename that replaces the old catalogue: killed at any moment,
        // the old or the new one is there, never neither.
        if (const QString error = replaceFile(partial, outFile); !error.isEmpty())
            throw SourceError(u"%1: 无法写入：%2"_s.arg(outFile, error));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    return int(records.size());
}

QStringList verifyCatalogue(const QString &dbFile, const std::string &key)
{
    QStringList problems;
    const QFileInfo info(dbFile);
    if (!info.exists())
        return {u"%1: 不存在"_s.arg(dbFile)};
    // A pipe or a device would be opened and read without end.
    if (!info.isFile())
        return {u"%1: 不是普通文件"_s.arg(dbFile)};
    try {
        SqliteDatabase db(dbFile, SqliteDatabase::Mode::ReadOnly);
        {
            SqliteStatement integrity(db, u"PRAGMA integrity_check"_s);
            while (integrity.step())
                if (integrity.text(0) != u"ok"_s)
                    problems << u"完整性检查：%1"_s.arg(integrity.text(0));
        }
        {
            SqliteStatement schema(db, u"SELECT sql FROM sqlite_schema WHERE name IN ('data', 'ID', '方名')"_s);
            QStringList found;
            while (schema.step())
                found << schema.text(0);
            QStringList wanted = catalogueSchemaStatements();
            std::sort(found.begin(), found.end());
            std::sort(wanted.begin(), wanted.end());
            if (found != wanted)
                problems << u"表 data 或其索引与程序的定义不一致"_s;
        }
        // Every row is checked, and each bad one named.
        SqliteStatement rows(db, u"SELECT 编号, 方名, 组成 FROM data"_s);
        int compositions = 0;
        int bad = 0;
        while (rows.step()) {
            if (rows.isNull(2))
                continue;
            ++compositions;
            const QString fault = compositionFault(rows.text(2), key);
            if (fault.isEmpty())
                continue;
            ++bad;
            problems << u"编号 %1（方名“%2”）：%3"_s.arg(rows.integer(0)).arg(rows.text(1), fault);
        }
        if (compositions > 1 && bad == compositions)
            problems << u"全部 %1 行的组成都无法正确解密：多半是密钥不对（--key）"_s.arg(compositions);
    } catch (const std::exception &error) {
        problems << u"%1: %2"_s.arg(dbFile, QString::fromUtf8(error.what()));
    }
    return problems;
}
