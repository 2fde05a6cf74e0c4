// SPDX-License-Identifier: MIT
// The data layer over a table like the catalogue's: the dialect's text rules,
// what the SQLite wrapper tells and refuses, and the connection's teardown.
#include "platform/data/AdoConnection.h"
#include "platform/data/AdoQuery.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/data/UnicodeTextRules.h"
#include "platform/data/UserError.h"
#include "tests/support/SqliteCount.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The position of the long text 组成 in the table below.
constexpr int LongTextColumn = 3;

} // namespace

class TestDataStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A table made as the catalogue makes its own: text stored as UTF-16, a
    // key numbered by the database, short texts under the project's
    // collation, one with a named length limit, and a long text.
    std::unique_ptr<SqliteDatabase> emptyTable(const QString &name)
    {
        auto db = std::make_unique<SqliteDatabase>(m_dir.filePath(name), SqliteDatabase::Mode::Create);
        db->exec(u"PRAGMA encoding = 'UTF-16le'"_s);
        db->exec(u"CREATE TABLE data (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 方名 TEXT(50) COLLATE %1, "
                 u"出处 TEXT(20) COLLATE %1 CONSTRAINT \"出处不超过20字\" CHECK (length(CAST(出处 AS BLOB)) <= 40), "
                 u"组成 LONGTEXT COLLATE %1)"_s.arg(QLatin1StringView(UnicodeNoCaseCollation)));
        return db;
    }

private Q_SLOTS:
    void likeIgnoresCaseForEveryLetter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("substring") << u"%黄%"_s << u"麻黄汤"_s << true;
        QTest::newRow("at start") << u"%麻%"_s << u"麻黄汤"_s << true;
        QTest::newRow("at end") << u"%汤%"_s << u"麻黄汤"_s << true;
        QTest::newRow("absent") << u"%桂%"_s << u"麻黄汤"_s << false;
        QTest::newRow("ascii case") << u"%ma%"_s << u"MAHUANG"_s << true;
        QTest::newRow("latin case") << u"%é%"_s << u"CAFÉ"_s << true;
        QTest::newRow("greek case") << u"σ%"_s << u"Σοφία"_s << true;
        QTest::newRow("one character") << u"麻_汤"_s << u"麻黄汤"_s << true;
        QTest::newRow("one is not two") << u"麻_汤"_s << u"麻黄黄汤"_s << false;
        QTest::newRow("one beyond BMP") << u"_"_s << u"𠀀"_s << true;
        QTest::newRow("apostrophe") << u"%'%"_s << u"a'b"_s << true;
        QTest::newRow("blank") << u"% %"_s << u"麻黄 汤"_s << true;
        QTest::newRow("empty pattern") << u""_s << u""_s << true;
        QTest::newRow("percent only") << u"%"_s << u""_s << true;
        QTest::newRow("backtracking") << u"%ab%abc%"_s << u"xxababxabcx"_s << true;
    }

    void likeIgnoresCaseForEveryLetter()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        auto db = emptyTable(u"like-%1.db"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'-'));
        SqliteStatement insert(*db, u"INSERT INTO data (方名) VALUES (?)"_s);
        insert.bind(1, text);
        insert.step();
        QCOMPARE(queryCount(*db, u"SELECT count(*) FROM data WHERE 方名 LIKE ?"_s, pattern), qint64(matches));
        QCOMPARE(unicodeLike(pattern.toStdU16String(), text.toStdU16String()), matches);
    }

    // LIKE folds the traditional and simplified forms of a character, on
    // both sides; equality under the columns' collation does not.
    void likeTreatsHanVariantsAsEqual_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("traditional keyword") << u"%麻黃%"_s << u"麻黄汤"_s << true;
        QTest::newRow("simplified keyword, traditional text") << u"%麻黄%"_s << u"麻黃湯"_s << true;
        QTest::newRow("mixed on both sides") << u"%黃湯%"_s << u"麻黄湯"_s << true;
        QTest::newRow("two traditional forms of one") << u"%发%"_s << u"髮"_s << true;
        QTest::newRow("other character") << u"%黃%"_s << u"麻黑汤"_s << false;
        QTest::newRow("one character is one") << u"麻_湯"_s << u"麻黄汤"_s << true;
        QTest::newRow("with case folding") << u"%Ab氣%"_s << u"aB气"_s << true;
        QTest::newRow("no traditional form") << u"%柴胡%"_s << u"柴胡疏肝散"_s << true;
        QTest::newRow("a form only OpenCC folds") << u"%白朮%"_s << u"白术散"_s << true;
    }

    void likeTreatsHanVariantsAsEqual()
    {
        if (!foldsHanVariants())
            QSKIP("built without ICU: no Han variants");
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(unicodeLike(pattern.toStdU16String(), text.toStdU16String()), matches);
        static int run = 0;
        auto db = emptyTable(u"han-%1.db"_s.arg(++run));
        SqliteStatement insert(*db, u"INSERT INTO data (方名) VALUES (?)"_s);
        insert.bind(1, text);
        insert.step();
        QCOMPARE(queryCount(*db, u"SELECT count(*) FROM data WHERE 方名 LIKE ?"_s, pattern), qint64(matches));
        QCOMPARE(queryCount(*db, u"SELECT count(*) FROM data WHERE 方名 = '麻黃湯'"_s), qint64(text == u"麻黃湯"_s));
    }

    // The variant table's range needs no case folding of its own.
    void noCaseInTheHanVariantRange()
    {
        const auto [first, last] = hanVariantRange();
        for (char32_t c = first; c <= last; ++c)
            QCOMPARE(QChar::toCaseFolded(c), c);
    }

    void likeWithEscape()
    {
        QVERIFY(unicodeLike(u"100!%", u"100%", U'!'));
        QVERIFY(!unicodeLike(u"100!%", u"1000", U'!'));
        QVERIFY(unicodeLike(u"a!_b", u"a_b", U'!'));
        QVERIFY(!unicodeLike(u"a!_b", u"axb", U'!'));
    }

    void oneStatementAtATime_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one") << u"SELECT 1"_s << true;
        QTest::newRow("closing semicolon") << u"SELECT 1;"_s << true;
        QTest::newRow("blanks after") << u"SELECT 1;  \n\t"_s << true;
        QTest::newRow("comment after") << u"SELECT 1; -- 注"_s << true;
        QTest::newRow("block comment after") << u"SELECT 1; /* 注 */"_s << true;
        QTest::newRow("second select") << u"SELECT 1; SELECT 2"_s << false;
        QTest::newRow("second drops") << u"SELECT 1;DROP TABLE data"_s << false;
        QTest::newRow("after a comment") << u"SELECT 1; -- 注\nDELETE FROM data"_s << false;
        QTest::newRow("garbage after") << u"SELECT 1; 麻黄"_s << false;
    }

    void oneStatementAtATime()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        auto db = emptyTable(u"one-%1.db"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'-'));
        db->exec(u"INSERT INTO data (方名) VALUES ('麻黄汤')"_s);
        try {
            SqliteStatement statement(*db, sql);
            QVERIFY(accepted);
            QVERIFY(statement.step());
            QCOMPARE(statement.integer(0), 1);
        } catch (const DatabaseError &error) {
            QVERIFY2(!accepted, qPrintable(error.message()));
            QVERIFY2(error.message().contains(u"一次只能执行一条语句"_s), qPrintable(error.message()));
        }
        QCOMPARE(db->statementCount(), 0);
        QCOMPARE(queryCount(*db, u"SELECT count(*) FROM data"_s), 1); // nothing after the first ran
    }

    void wrapperTellsWhatTheDataLayerNeeds()
    {
        auto db = emptyTable(u"tells.db"_s);
        SqliteStatement statement(*db,
                                  u"SELECT 编号 AS n, 方名, length(组成) FROM data WHERE 方名 = :name OR 出处 = ?"_s);
        const std::vector<SqliteColumn> columns = statement.columns();
        QCOMPARE(columns.size(), 3u);
        QCOMPARE(columns[0].name, u"n"_s);
        QCOMPARE(columns[0].table, u"data"_s);
        QCOMPARE(columns[0].originColumn, u"编号"_s);
        QCOMPARE(columns[0].declaredType, u"INTEGER"_s);
        QCOMPARE(columns[1].declaredType, u"TEXT(50)"_s);
        QCOMPARE(columns[2].name, u"length(组成)"_s);
        QVERIFY(columns[2].table.isEmpty() && columns[2].originColumn.isEmpty() && columns[2].declaredType.isEmpty());
        QCOMPARE(statement.parameterNames(), (QStringList{u":name"_s, QString()}));
        QVERIFY(db->isRowKey(u"data"_s, u"编号"_s));
        QVERIFY(!db->isRowKey(u"data"_s, u"方名"_s));
        QVERIFY(!db->isRowKey(u"nosuch"_s, u"编号"_s));
        QVERIFY(!db->fileHasMoved());

        // Errors carry the database's own message.
        const auto messageOf = [&](const QString &sql) {
            try {
                SqliteStatement failing(*db, sql);
                failing.step();
            } catch (const DatabaseError &error) {
                return error.message();
            }
            return QString();
        };
        QVERIFY(messageOf(u"SELECT * FROM nosuch"_s).contains(u"no such table: nosuch"_s));
        QVERIFY(messageOf(u"INSERT INTO data (出处) VALUES ('%1')"_s.arg(QString(21, u'书')))
                    .contains(u"出处不超过20字"_s));
    }

    void aLockIsWaitedOutThenSaidInChinese()
    {
        auto db = emptyTable(u"locked.db"_s);
        db->exec(u"INSERT INTO data (方名, 组成) VALUES ('麻黄汤', 'A'), ('桂枝汤', 'B')"_s);
        SqliteDatabase reader(m_dir.filePath(u"locked.db"_s), SqliteDatabase::Mode::ReadOnly);
        // A statement stepped and not yet reset holds its connection's read lock.
        const auto holdRead = [&] {
            auto reading = std::make_unique<SqliteStatement>(reader, u"SELECT 方名 FROM data"_s);
            reading->step();
            return reading;
        };
        {
            // Held for longer than the writer waits: the edit fails, and says why in Chinese alone.
            const auto reading = holdRead();
            QString message;
            try {
                db->exec(u"UPDATE data SET 方名 = 方名 || '甲'"_s);
            } catch (const DatabaseBusyError &error) {
                message = error.message();
            }
            QCOMPARE(message, u"数据库正被占用"_s);
        }
        // Let go while the writer waits: the edit is made.
        std::unique_ptr<SqliteStatement> reading = holdRead();
        std::thread letGo([&reading] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            reading.reset();
        });
        QString failure;
        try {
            db->exec(u"UPDATE data SET 方名 = 方名 || '乙'"_s);
        } catch (const DatabaseError &error) {
            failure = error.message();
        }
        letGo.join();
        QCOMPARE(failure, QString());
        QCOMPARE(queryCount(*db, u"SELECT count(*) FROM data WHERE 方名 LIKE '%乙'"_s), 2);
    }

    void movedFileIsNoticed()
    {
        auto db = emptyTable(u"moved.db"_s);
        QVERIFY(!db->fileHasMoved());
#ifdef Q_OS_WIN
        // Windows does not move a file that SQLite holds open.
        QVERIFY(!QFile::rename(m_dir.filePath(u"moved.db"_s), m_dir.filePath(u"moved-away.db"_s)));
        QVERIFY(!db->fileHasMoved());
        return;
#endif
        QVERIFY(QFile::rename(m_dir.filePath(u"moved.db"_s), m_dir.filePath(u"moved-away.db"_s)));
        QVERIFY(db->fileHasMoved());
    }

    void connectionClosesItsQueriesFirst()
    {
        emptyTable(u"teardown.db"_s)->exec(u"INSERT INTO data (方名, 组成) VALUES ('麻黄汤', 'A'), ('桂枝汤', 'B')"_s);
        auto connection = std::make_unique<TADOConnection>();
        connection->SetConnectionString(u"Data Source="_s + m_dir.filePath(u"teardown.db"_s));
        TADOQuery query(connection.get());
        query.SQL() << u"Select * from data"_s;
        query.Open();
        QCOMPARE(query.FieldText(LongTextColumn), u"A"_s); // the row and long-text readers are prepared
        QVERIFY(connection->Database().statementCount() > 0);
        int statementsWhenClosed = -1;
        QObject::connect(&query, &TADOQuery::closed, &query,
                         [&, db = &connection->Database()] { statementsWhenClosed = db->statementCount(); });
        QSignalSpy closed(&query, &TADOQuery::closed);

        // A connection destroyed without being closed closes its queries
        // while its database is still there; the queries keep working after.
        connection.reset();
        QCOMPARE(closed.count(), 1);
        QVERIFY(statementsWhenClosed == 0);
        QVERIFY(!query.Active());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.RecordCount());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.Open());
    }
};

QTEST_GUILESS_MAIN(TestDataStore)
#include "test_data_store.moc"
