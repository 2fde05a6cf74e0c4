// SPDX-License-Identifier: MIT
// The catalogue's source: plain UTF-8 text files of "字段: 值" lines, one
// record per run of lines, records separated by blank lines (data/README.md).
#pragma once

#include "catalogue/CatalogueSchema.h"
#include "catalogue/FieldRecords.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct SourceRecord
{
    QString file;
    int line = 0; // where the record begins
    // By position in the table; position 0 (编号) is the database's.
    std::array<std::optional<QString>, DataColumnCount> fields;

    QString name() const { return fields[NameColumn].value_or(QString()); }
};

// Reads one source file. Throws SourceError when it is not a regular file or
// holds more than MaxSourceFileBytes, and on a malformed line or a control
// character (a lone CR included).
QList<SourceRecord> readSourceFile(const QString &fileName);

// Reads a source file, or every *.txt file of a folder in name order.
QList<SourceRecord> readCatalogueSource(const QString &path);

// Whether a build reading sourcePath would read (or has just read) file as a
// source: the source file itself, or a *.txt file in the source folder or
// below it.
bool isReadAsSource(const QString &file, const QString &sourcePath);
