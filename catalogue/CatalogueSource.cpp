// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueSource.h"

#include "catalogue/CatalogueSchema.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// A catalogue record: 方名 first, then any of the table's other columns.
const QList<FieldRecordKind> &catalogueKinds()
{
    static const QList<FieldRecordKind> kinds = [] {
        FieldRecordKind kind{QString::fromUtf16(DataColumns[NameColumn].name), {}};
        for (std::size_t i = 1; i < DataColumns.size(); ++i)
            kind.fields.append(QString::fromUtf16(DataColumns[i].name));
        return QList<FieldRecordKind>{kind};
    }();
    return kinds;
}

int fieldPosition(const QString &name)
{
    for (std::size_t i = 1; i < DataColumns.size(); ++i)
        if (name == QString::fromUtf16(DataColumns[i].name))
            return int(i);
    return -1;
}

} // namespace

QList<SourceRecord> readSourceFile(const QString &fileName)
{
    QList<SourceRecord> records;
    for (const FieldRecord &read : parseFieldRecords(readSourceText(fileName), fileName, catalogueKinds())) {
        SourceRecord record{read.file, read.line, {}};
        for (const FieldLine &field : read.fields)
            record.fields[std::size_t(fieldPosition(field.key))] = field.value;
        records.append(record);
    }
    return records;
}

QList<SourceRecord> readCatalogueSource(const QString &path)
{
    QList<SourceRecord> records;
    for (const QString &file : sourceFiles(path))
        records += readSourceFile(file);
    return records;
}
bool isReadAsSource(const QString &file, const QString &sourcePath)
{
    const QFileInfo out(file);
    const QFileInfo source(sourcePath);
    const QString outPath = out.exists() ? out.canonicalFilePath() : out.absoluteFilePath();
    const QString sourceFull = source.exists() ? source.canonicalFilePath() : source.absoluteFilePath();
    if (!source.isDir())
        return outPath == sourceFull;
    const QString outFolder = QFileInfo(out.absolutePath()).canonicalFilePath();
    const bool inside = !outFolder.isEmpty() && (outFolder == sourceFull || outFolder.startsWith(sourceFull + u'/'));
    return inside && QDir::match(u"*.txt"_s, out.fileName());
}
