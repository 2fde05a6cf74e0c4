// SPDX-License-Identifier: MIT
#include "catalogue/FieldRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const FieldRecordKind *kindStartingWith(const QList<FieldRecordKind> &kinds, const QString &key)
{
    for (const FieldRecordKind &kind : kinds)
        if (kind.start == key)
            return &kind;
    return nullptr;
}

QString startsText(const QList<FieldRecordKind> &kinds)
{
    QStringList starts;
    for (const FieldRecordKind &kind : kinds)
        starts.append(u"“%1”"_s.arg(kind.start));
    return starts.join(u"或"_s);
}

// A NUL or another control character would be stored as it is (and cut any
// message that quotes it); a lone CR, from old Mac line ends, would join
// lines into one value.
void refuseControlCharacters(const QString &line, const QString &where)
{
    for (const QChar c : line)
        if (c.category() == QChar::Other_Control)
            throw SourceError(u"%1: 含有控制字符 U+%2"_s.arg(
                where, QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
}

} // namespace

const QString *FieldRecord::value(const QString &key) const
{
    for (const FieldLine &field : fields)
        if (field.key == key)
            return &field.value;
    return nullptr;
}

QString FieldRecord::text(const QString &key) const
{
    const QString *found = value(key);
    return found ? *found : QString();
}

QStringList listValue(const QString &value)
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != u'、' && value[i] != u'，' && value[i] != u',')
            continue;
        if (const QString name = value.mid(start, i - start).trimmed(); !name.isEmpty())
            names.append(name);
        start = i + 1;
    }
    return names;
}

int FieldRecord::lineOf(const QString &key) const
{
    for (const FieldLine &field : fields)
        if (field.key == key)
            return field.line;
    return line;
}

QString sourcePlace(const QString &file, int line)
{
    return u"%1:%2"_s.arg(file).arg(line);
}

QList<FieldRecord> parseFieldRecords(const QString &text, const QString &fileName, const QList<FieldRecordKind> &kinds)
{
    QList<FieldRecord> records;
    const FieldRecordKind *kind = nullptr; // of the record being read; null between records
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'#'))
            continue;
        if (line.trimmed().isEmpty()) {
            kind = nullptr;
            continue;
        }
        const QString where = sourcePlace(fileName, lineNumber);
        refuseControlCharacters(line, where);
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            throw SourceError(u"%1: 应为“字段: 值”"_s.arg(where));
        const QString key = line.left(colon).trimmed();
        if (!kind) {
            kind = kindStartingWith(kinds, key);
            if (!kind) {
                const bool known = std::any_of(kinds.begin(), kinds.end(),
                                               [&](const FieldRecordKind &k) { return k.fields.contains(key); });
                throw SourceError(known ? u"%1: 记录须以%2开头"_s.arg(where, startsText(kinds))
                                        : u"%1: 未知字段“%2”"_s.arg(where, key));
            }
            records.append(FieldRecord{fileName, lineNumber, {}});
        }
        FieldRecord &record = records.last();
        if (!kind->fields.contains(key))
            throw SourceError(u"%1: 未知字段“%2”"_s.arg(where, key));
        if (record.value(key))
            throw SourceError(u"%1: %2“%3”：字段“%4”重复"_s.arg(where, kind->start, *record.value(kind->start), key));
        record.fields.append(FieldLine{key, line.mid(colon + 1).trimmed(), lineNumber});
    }
    return records;
}

QString readSourceText(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw SourceError(u"%1: 不是普通文件"_s.arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(u"%1: 无法读取：%2"_s.arg(fileName, file.errorString()));
    const QByteArray bytes = file.read(MaxSourceFileBytes + 1);
    if (bytes.size() > MaxSourceFileBytes)
        throw SourceError(u"%1: 文件超过 %2 MiB"_s.arg(fileName).arg(MaxSourceFileBytes >> 20));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw SourceError(u"%1: 不是有效的 UTF-8 文本"_s.arg(fileName));
    return text;
}

QStringList sourceFiles(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw SourceError(u"%1: 不存在"_s.arg(path));
    if (!info.isDir())
        return {path};
    // Every entry named *.txt is listed, so that one that is no regular file
    // is refused by the reader rather than skipped.
    const QDir folder(path);
    QStringList files;
    for (const QString &name :
         folder.entryList({u"*.txt"_s}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}
