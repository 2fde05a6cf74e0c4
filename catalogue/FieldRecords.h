// SPDX-License-Identifier: MIT
// The text format of the catalogue source and of the herb table: records of
// "字段: 值" lines, records separated by blank lines, "#" comment lines
// (data/README.md). One reader for both, with one set of guards: regular
// files only, a size cap, UTF-8, no control characters (a lone CR joins
// lines), and every fault named by file and line.
#pragma once

#include "platform/data/UserError.h"

#include <QList>
#include <QString>
#include <QStringList>

// A fault in a source file, naming the file and the line.
class SourceError : public UserError
{
public:
    using UserError::UserError;
};

// The most one source file may hold.
inline constexpr qint64 MaxSourceFileBytes = qint64(16) << 20;

struct FieldLine
{
    QString key;
    QString value; // blanks around it dropped
    int line = 0;
};

struct FieldRecord
{
    QString file;
    int line = 0; // where the record begins
    QList<FieldLine> fields;

    // The record's first field names its kind: 方名, 药名, 配伍禁忌.
    const QString &kind() const { return fields.first().key; }
    // The value of a field, or null when the record leaves it out.
    const QString *value(const QString &key) const;
    // The value of a field, empty when the record leaves it out.
    QString text(const QString &key) const;
    // The line a field stands on; the record's own line when it is left out.
    int lineOf(const QString &key) const;
};

// A kind of record: the field it begins with and every field it may hold.
struct FieldRecordKind
{
    QString start;
    QStringList fields;
};

// Parses the text of one file. Throws SourceError on a line that is not
// "字段: 值", a field the record's kind does not hold or holds twice, a
// record that does not begin with a kind's first field, and a control
// character. A byte-order mark at the start and CRLF line ends are accepted.
QList<FieldRecord> parseFieldRecords(const QString &text, const QString &fileName, const QList<FieldRecordKind> &kinds);

// The text of one source file. Throws SourceError when it is not a regular
// file (a device or a pipe would be read without end), holds more than
// MaxSourceFileBytes, or is not UTF-8.
QString readSourceText(const QString &fileName);

// The files a source path stands for: the file itself, or every *.txt entry
// of a folder in name order. An entry that is not a regular file (a folder,
// a device, a dangling link named *.txt) is refused, not skipped. Throws
// SourceError when the path does not exist.
QStringList sourceFiles(const QString &path);

// The names of a list value, written with 、 (or commas), blanks around each
// name dropped and empty names left out.
QStringList listValue(const QString &value);

// "file:line" for messages.
QString sourcePlace(const QString &file, int line);
