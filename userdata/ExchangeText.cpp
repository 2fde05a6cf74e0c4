// SPDX-License-Identifier: MIT
#include "userdata/ExchangeText.h"

#include "catalogue/FieldRecords.h"
#include "userdata/LineEscape.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString NameField = u"方名"_s;
const QString FavouriteField = u"收藏"_s;
const QString NoteField = u"笔记"_s;
const QString WithoutTime = u"是"_s;
const QList<FieldRecordKind> Kinds{{NameField, {NameField, FavouriteField, NoteField}}};

const QString Header = uR"(# 澄心本草：收藏与笔记，导出于 %1
# 每个方剂一条记录，以“方名”开头，记录之间空一行；以 # 开头的行是注释。
# “收藏”写收藏的时间（也可只写“是”），没有这一行即未收藏。
# “笔记”写在一行里：\n 表示换行，\t 表示制表符，\\ 表示反斜杠本身，
# \s 表示笔记开头或末尾的空格，\uXXXX 表示其他控制字符。
# 导入时与已有的收藏和笔记合并，不会删除已有的内容。
)"_s;

QString timeText(qint64 seconds)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// "2024-05-01T10:00:00+08:00", also with a blank for the T and without the
// offset (local time) or the seconds.
qint64 readTime(const QString &value, const QString &where)
{
    QString iso = value;
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T';
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODate);
    if (!time.isValid())
        throw SourceError(
            u"%1: 收藏的时间“%2”无法识别，应写作“是”或 2024-05-01T10:00:00+08:00 这样的时间"_s.arg(where, value));
    return time.toSecsSinceEpoch();
}

QString unescaped(const FieldRecord &record, const QString &key)
{
    QString fault;
    const std::optional<QString> text = unescapeLine(*record.value(key), fault);
    if (!text)
        throw SourceError(u"%1: %2"_s.arg(sourcePlace(record.file, record.lineOf(key)), fault));
    return *text;
}

ExchangeRecord readRecord(const FieldRecord &record)
{
    ExchangeRecord entry{unescaped(record, NameField), false, 0, {}, record.line};
    if (entry.name.trimmed().isEmpty())
        throw SourceError(u"%1: 方名为空"_s.arg(sourcePlace(record.file, record.line)));
    if (const QString *since = record.value(FavouriteField)) {
        entry.favourite = true;
        if (*since != WithoutTime)
            entry.favouriteSince = readTime(*since, sourcePlace(record.file, record.lineOf(FavouriteField)));
    }
    if (record.value(NoteField))
        entry.note = unescaped(record, NoteField);
    return entry;
}

} // namespace

QString exchangeText(const QList<ExchangeRecord> &records, const QDateTime &written)
{
    QString text = Header.arg(written.toString(u"yyyy-MM-dd HH:mm"_s));
    for (const ExchangeRecord &record : records) {
        text += u"\n%1: %2\n"_s.arg(NameField, escapeLine(record.name));
        if (record.favourite)
            text += u"%1: %2\n"_s.arg(FavouriteField,
                                      record.favouriteSince ? timeText(record.favouriteSince) : WithoutTime);
        if (!record.note.isEmpty())
            text += u"%1: %2\n"_s.arg(NoteField, escapeLine(record.note));
    }
    return text;
}

QList<ExchangeRecord> readExchangeText(const QString &text, const QString &fileName)
{
    QList<ExchangeRecord> entries;
    QHash<QString, int> lines; // 方名 -> the line of its record
    for (const FieldRecord &record : parseFieldRecords(text, fileName, Kinds)) {
        ExchangeRecord entry = readRecord(record);
        if (const auto seen = lines.constFind(entry.name); seen != lines.cend())
            throw SourceError(
                u"%1: 方名“%2”重复，第 %3 行已有"_s.arg(sourcePlace(fileName, record.line), entry.name).arg(*seen));
        lines.insert(entry.name, record.line);
        entries.append(std::move(entry));
    }
    return entries;
}
