// SPDX-License-Identifier: MIT
#include "userdata/ExchangeFile.h"

#include "catalogue/FieldRecords.h"
#include "platform/data/SqliteDatabase.h"
#include "userdata/ExchangeText.h"
#include "userdata/Favourites.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// The favourites, newest first, each with its note, then the other notes by
// 方名.
QList<ExchangeRecord> exchangeRecords(UserFile &file)
{
    QList<ExchangeRecord> records;
    QHash<QString, QString> notes;
    for (const Note &note : Notes(file).list())
        notes.insert(note.name, note.text);
    for (const Favourite &favourite : Favourites(file).list())
        records.append({favourite.name, true, favourite.addedAt, notes.take(favourite.name), 0});
    QStringList rest = notes.keys();
    rest.sort();
    for (const QString &name : rest)
        records.append({name, false, 0, notes.value(name), 0});
    return records;
}

void merge(const SqliteDatabase &db, const ExchangeRecord &record, const QString &joint, ImportSummary &summary)
{
    if (record.favourite
        && storeFavourite(db, record.name,
                          record.favouriteSince ? record.favouriteSince : QDateTime::currentSecsSinceEpoch()))
        ++summary.favourites;
    const QString mine = storedNote(db, record.name);
    const QString kept = mergedNote(mine, record.note, joint);
    if (kept == mine)
        return;
    storeNote(db, record.name, kept);
    ++(kept == record.note ? summary.notes : summary.joined);
}

} // namespace

QString ImportSummary::text() const
{
    return u"已导入：新增收藏 %1 个，新增或补充笔记 %2 条，合并笔记 %3 条"_s.arg(favourites).arg(notes).arg(joined)
           + (joined ? u"（原有的与导入的笔记不同，两者都已保留，中间有分隔行）。"_s : u"。"_s);
}

QString mergedNote(const QString &mine, const QString &imported, const QString &joint)
{
    if (imported.isEmpty() || mine.contains(imported))
        return mine;
    if (imported.contains(mine))
        return imported;
    return mine + u"\n\n"_s + joint + u"\n"_s + imported;
}

void exportFavouritesAndNotes(UserFile &file, const QString &fileName)
{
    const QByteArray bytes = exchangeText(exchangeRecords(file), QDateTime::currentDateTime()).toUtf8();
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw UserError(u"无法写出“%1”：%2"_s.arg(QDir::toNativeSeparators(fileName), out.errorString()));
}

ImportSummary importFavouritesAndNotes(UserFile &file, const QString &fileName)
{
    const QList<ExchangeRecord> records = readExchangeText(readSourceText(fileName), fileName);
    ImportSummary summary;
    if (records.isEmpty())
        return summary;
    const QString joint = u"——以下导入自“%1”（%2）——"_s.arg(
        QFileInfo(fileName).fileName(), QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm"_s));
    file.write(u"导入收藏与笔记"_s, [&](const SqliteDatabase &db) {
        summary = {};
        for (const ExchangeRecord &record : records)
            merge(db, record, joint, summary);
    });
    return summary;
}
