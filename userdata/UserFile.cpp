// SPDX-License-Identifier: MIT
#include "userdata/UserFile.h"

#include "platform/data/SqliteDatabase.h"
#include "userdata/UserSchema.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The file's name with the date it was found damaged, beside it, taken by
// no other file: "userdata-损坏-20240501-103000.sqlite".
QString asideName(const QFileInfo &info)
{
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QString suffix = info.suffix().isEmpty() ? QString() : u"."_s + info.suffix();
    QString name = info.dir().filePath(u"%1-损坏-%2%3"_s.arg(info.completeBaseName(), stamp, suffix));
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + u"-wal"_s); ++n)
        name = info.dir().filePath(u"%1-损坏-%2-%3%4"_s.arg(info.completeBaseName(), stamp).arg(n).arg(suffix));
    return name;
}

} // namespace

UserFile::UserFile(QString fileName, NoticeHandler notice)
    : m_fileName(std::move(fileName))
    , m_notice(std::move(notice))
{
}

UserFile::~UserFile() = default;

const SqliteDatabase *UserFile::reader()
{
    return open(false);
}

bool UserFile::isReadOnly()
{
    open(false);
    return m_readOnly;
}

void UserFile::write(const QString &action, const std::function<void(const SqliteDatabase &db)> &change)
{
    try {
        SqliteDatabase &db = *open(true);
        if (m_readOnly)
            throw UserError(u"无法%1：用户数据文件“%2”来自较新版本的本程序，本次只读打开，不能修改。"_s.arg(
                action, shown(m_fileName)));
        runWriteTransaction(db, [&] { change(db); });
    } catch (const DatabaseError &error) {
        throw DatabaseError(u"无法%1：%2（用户数据文件“%3”）"_s.arg(action, error.message(), shown(m_fileName)),
                            error.cause());
    }
}

SqliteDatabase *UserFile::open(bool create)
{
    if (m_db)
        return m_db.get();
    if (!create && !QFileInfo::exists(m_fileName))
        return nullptr;
    if (const QString folder = QFileInfo(m_fileName).absolutePath(); !QDir().mkpath(folder))
        throw UserError(u"无法建立用户数据文件夹“%1”"_s.arg(shown(folder)));
    try {
        m_db = openWhenFree();
    } catch (const DatabaseError &error) {
        if (error.cause() != DatabaseError::Cause::Damaged)
            throw;
        moveAside(error.message());
        m_db = openWhenFree();
    }
    return m_db.get();
}

// Two instances opening a new file at once can meet a lock the engine does
// not wait for (it would deadlock while the file turns to WAL mode): the
// opening is tried again for as long as a statement waits for a lock.
std::unique_ptr<SqliteDatabase> UserFile::openWhenFree()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return openChecked();
        } catch (const DatabaseError &error) {
            if (error.cause() != DatabaseError::Cause::Busy || waited.hasExpired(BusyMilliseconds))
                throw;
        }
        QThread::msleep(10);
    }
}

// Opens the file for reading and writing after its integrity check, in WAL
// mode with its tables; one from a newer version is opened read-only.
std::unique_ptr<SqliteDatabase> UserFile::openChecked()
{
    auto db = std::make_unique<SqliteDatabase>(m_fileName, SqliteDatabase::Mode::Create);
    waitWhenBusy(*db);
    checkIntegrity(*db);
    if (const int version = userVersion(*db); version > UserFileVersion) {
        db.reset();
        return openReadOnly(version);
    }
    m_readOnly = false;
    prepareForWriting(*db);
    return db;
}

std::unique_ptr<SqliteDatabase> UserFile::openReadOnly(int version)
{
    auto db = std::make_unique<SqliteDatabase>(m_fileName, SqliteDatabase::Mode::ReadOnly);
    waitWhenBusy(*db);
    m_readOnly = true;
    tell(u"用户数据文件“%1”来自较新版本的本程序（格式 %2，本版为 %3）：本次只读打开，收藏、笔记和设置的改动不会保存，"
         u"这个文件也不会被改写。"_s.arg(shown(m_fileName))
             .arg(version)
             .arg(UserFileVersion));
    return db;
}

// Moves a damaged file, and the write-ahead log that belongs to it, out of
// the way under a dated name, so that a fresh file can start in its place.
void UserFile::moveAside(const QString &cause)
{
    const QString aside = asideName(QFileInfo(m_fileName));
    const QString wal = m_fileName + u"-wal"_s;
    if (!QFile::rename(m_fileName, aside))
        throw UserError(
            u"用户数据文件“%1”已损坏（%2），也无法把它移到“%3”。"_s.arg(shown(m_fileName), cause, shown(aside)));
    // A log left behind would be replayed into the fresh file.
    if (QFileInfo::exists(wal) && !QFile::rename(wal, aside + u"-wal"_s) && !QFile::remove(wal))
        throw UserError(u"无法移走用户数据文件的日志“%1”。"_s.arg(shown(wal)));
    QFile::remove(m_fileName + u"-shm"_s);
    tell(u"用户数据文件“%1”已损坏，无法使用（%2）。已将它移到“%3”，并新建了一个空白的用户数据文件。"_s.arg(
        shown(m_fileName), cause, shown(aside)));
}

void UserFile::tell(const QString &notice) const
{
    if (m_notice)
        m_notice(notice);
}
