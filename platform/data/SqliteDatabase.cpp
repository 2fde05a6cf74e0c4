// SPDX-License-Identifier: MIT
#include "platform/data/SqliteDatabase.h"

#include <QtGlobal>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool isBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// The engine's error in the user's words: its cause in Chinese, the
// engine's own message after it in brackets for whoever reports it. A lock
// is said in Chinese alone: the engine's words add nothing to it.
QString engineErrorText(int code, const QString &engineMessage)
{
    QString cause;
    switch (code & 0xff) {
    case SQLITE_FULL: cause = u"数据库或磁盘已满"_s; break;
    case SQLITE_READONLY: cause = u"数据库是只读的，不能修改"_s; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: cause = u"数据库正被占用"_s; break;
    case SQLITE_IOERR: cause = u"读写数据库文件时出错"_s; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: cause = u"数据库文件已损坏"_s; break;
    case SQLITE_CANTOPEN: cause = u"无法打开数据库文件"_s; break;
    case SQLITE_PERM:
    case SQLITE_AUTH: cause = u"没有操作数据库的权限"_s; break;
    case SQLITE_NOMEM: cause = u"内存不足"_s; break;
    case SQLITE_TOOBIG: cause = u"数据过大"_s; break;
    case SQLITE_CONSTRAINT: cause = u"数据不符合数据库的约束"_s; break;
    case SQLITE_MISMATCH: cause = u"数据类型不符"_s; break;
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT: cause = u"操作被中止"_s; break;
    case SQLITE_SCHEMA: cause = u"数据库结构已改变"_s; break;
    case SQLITE_ERROR: cause = u"数据库语句出错"_s; break;
    default: cause = u"数据库出错（代码 %1）"_s.arg(code); break;
    }
    return engineMessage.isEmpty() || isBusy(code) ? cause : u"%1（%2）"_s.arg(cause, engineMessage);
}

DatabaseError::Cause causeOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY: return DatabaseError::Cause::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return DatabaseError::Cause::Damaged;
    default: return DatabaseError::Cause::Other;
    }
}

[[noreturn]] void raiseEngineError(int code, const QString &engineMessage)
{
    const QString text = engineErrorText(code, engineMessage);
    if (isBusy(code))
        throw DatabaseBusyError(text);
    throw DatabaseError(text, causeOf(code));
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString &fileName, Mode mode)
    : m_fileName(fileName)
{
    int flags = SQLITE_OPEN_NOFOLLOW;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            engineErrorText(m_db ? sqlite3_extended_errcode(m_db) : rc,
                            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(u"无法打开数据库“%1”：%2"_s.arg(fileName, message), causeOf(rc));
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another connection, such as the herb index's reading
    // the working copy on its thread, is waited out rather than failing an
    // edit at once.
    sqlite3_busy_timeout(m_db, BusyTimeoutMilliseconds);
    registerUnicodeTextRules(m_db);
}

SqliteDatabase::~SqliteDatabase()
{
    // A statement left behind would hold a reference to this object.
    if (m_statements != 0)
        qFatal("SqliteDatabase: closed with %d statement(s) still prepared", m_statements);
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::exec(const QString &sql)
{
    char *error = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error); rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        raiseEngineError(rc, message);
    }
}

bool SqliteDatabase::fileHasMoved() const
{
    int moved = 0;
    return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

bool SqliteDatabase::isRowKey(const QString &table, const QString &column) const
{
    int primaryKey = 0;
    return sqlite3_table_column_metadata(m_db, "main", table.toUtf8().constData(), column.toUtf8().constData(), nullptr,
                                         nullptr, nullptr, &primaryKey, nullptr)
               == SQLITE_OK
           && primaryKey;
}

void SqliteDatabase::raise() const
{
    raiseEngineError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

SqliteStatement::SqliteStatement(const SqliteDatabase &db, const QString &sql)
    : m_db(db)
{
    const auto *begin = reinterpret_cast<const char16_t *>(sql.utf16());
    const auto *end = begin + sql.size();
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(db.m_db, begin, int(sql.size() * 2), &m_stmt, &tail) != SQLITE_OK)
        db.raise();
    if (!m_stmt)
        throw DatabaseError(u"语句为空"_s);
    ++db.m_statements;
    // Whatever follows the first statement may hold only blanks and comments.
    const auto *rest = tail ? static_cast<const char16_t *>(tail) : end;
    if (rest == end)
        return;
    sqlite3_stmt *second = nullptr;
    const int rc = sqlite3_prepare16_v2(db.m_db, rest, int((end - rest) * 2), &second, nullptr);
    sqlite3_finalize(second);
    if (rc != SQLITE_OK || second) {
        const QString detail =
            rc != SQLITE_OK ? engineErrorText(rc, QString::fromUtf8(sqlite3_errmsg(db.m_db))) : QString();
        sqlite3_finalize(m_stmt);
        --db.m_statements;
        throw DatabaseError(detail.isEmpty() ? u"一次只能执行一条语句"_s : u"一次只能执行一条语句：%1"_s.arg(detail));
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
    --m_db.m_statements;
}

std::vector<SqliteColumn> SqliteStatement::columns() const
{
    std::vector<SqliteColumn> result;
    const int count = sqlite3_column_count(m_stmt);
    result.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        result.push_back({utf8(sqlite3_column_name(m_stmt, i)), utf8(sqlite3_column_table_name(m_stmt, i)),
                          utf8(sqlite3_column_origin_name(m_stmt, i)), utf8(sqlite3_column_decltype(m_stmt, i))});
    return result;
}

QStringList SqliteStatement::parameterNames() const
{
    QStringList names;
    for (int i = 1; i <= sqlite3_bind_parameter_count(m_stmt); ++i)
        names << utf8(sqlite3_bind_parameter_name(m_stmt, i));
    return names;
}

void SqliteStatement::bind(int index, const QString &value)
{
    if (sqlite3_bind_text16(m_stmt, index, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db.raise();
}

void SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        m_db.raise();
}

void SqliteStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        m_db.raise();
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.raise();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    const void *data = sqlite3_column_text16(m_stmt, column);
    if (!data)
        return {};
    return QString(static_cast<const QChar *>(data), sqlite3_column_bytes16(m_stmt, column) / 2);
}

QStringView SqliteStatement::textView(int column) const
{
    const void *data = sqlite3_column_text16(m_stmt, column);
    if (!data)
        return {};
    return QStringView(static_cast<const QChar *>(data), sqlite3_column_bytes16(m_stmt, column) / 2);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}
