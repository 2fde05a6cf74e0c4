// SPDX-License-Identifier: MIT
// The herb index: ranking formulas by the herbs asked for, the same answers
// as a plain scan of the shipped catalogue, building it on the loader's
// thread (a path that is no file, a locked file, cancelling), and comparing
// two formulas of the shipped catalogue.
#include "HerbFixture.h"

#include "BuildSettings.h"
#include "catalogue/CompositionText.h"
#include "herbs/CompositionItems.h"
#include "herbs/FormulaComparison.h"
#include "herbs/HerbIndex.h"
#include "herbs/HerbIndexLoader.h"
#include "herbs/Pinyin.h"
#include "platform/data/SqliteDatabase.h"
#include "tests/support/NonRegularFile.h"
#include "tests/support/PipeWatchdog.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Key = QString::fromLatin1(BuildSettings::CompositionKey);

// Formulas over the fixture table; 某药 is in no table.
HerbIndex fixtureIndex()
{
    std::vector<FormulaRow> rows;
    const QList<std::pair<QString, QString>> formulas{
        {u"甲方"_s, u"桂枝三两（9g） 芍药三两（9g） 炙甘草二两（6g） 大枣十二枚（3枚）"_s},
        {u"乙方"_s, u"桂枝三两（9g） 白芍六两（18g） 甘草二两（6g）"_s},
        {u"丙方"_s, u"桂枝三两（9g） 细辛一两（3g） 麦门冬一两（6g） 某药一两（3g）"_s},
        {u"丁方"_s, u"芍药三两（9g） 草果一两（3g）"_s},
        {u"戊方"_s, u"山药四两（12g） 桂枝一两（3g）"_s},
        {u"己方"_s, u"人参三两（9g）"_s},
    };
    for (const auto &[name, composition] : formulas)
        rows.push_back({qint64(rows.size() + 1), name, u"《测试》"_s, composition});
    return HerbIndex::fromRows(std::move(rows), fixtureTable());
}

// A formula found by its herbs, as the page lists it: 编号, then shared and
// whether complete, then the herbs matched and added as written.
QString hitLine(qint64 number, int shared, bool complete, const QStringList &matched, const QStringList &added)
{
    return u"%1 %2%3 [%4] [%5]"_s.arg(number).arg(shared).arg(complete ? u"*"_s : QString(), matched.join(u'、'),
                                                              added.join(u'、'));
}

// The same query answered the plain way, without any index: every row of
// the catalogue read, its composition deciphered and read, each herb
// resolved, the rows holding any herb asked for and none left out ranked by
// herbs shared, then herbs added, then catalogue order.
QStringList scannedHits(const QString &databaseFile, const HerbQuery &query, const HerbTable &table)
{
    const auto coveredBy = [](const QueryTerm *term, int entry) {
        return std::binary_search(term->match.covered.begin(), term->match.covered.end(), entry);
    };
    struct Hit
    {
        int shared;
        qsizetype added;
        int position;
        QString line;
    };
    std::vector<Hit> hits;
    SqliteDatabase db(databaseFile, SqliteDatabase::Mode::ReadOnly);
    SqliteStatement rows(db, u"SELECT 编号, 组成 FROM data ORDER BY 编号"_s);
    const std::vector<const QueryTerm *> included = query.included();
    const std::vector<const QueryTerm *> excluded = query.excluded();
    for (int position = 0; rows.step(); ++position) {
        std::vector<int> entries;
        QStringList matched, added;
        for (const CompositionItem &item :
             parseComposition(decipherComposition(rows.text(1), BuildSettings::CompositionKey))) {
            const int entry = table.resolve(item.herb);
            entries.push_back(entry);
            const bool asked = std::any_of(included.begin(), included.end(),
                                           [&](const QueryTerm *term) { return coveredBy(term, entry); });
            (asked ? matched : added).append(item.herb);
        }
        const auto holds = [&](const QueryTerm *term) {
            return std::any_of(entries.begin(), entries.end(), [&](int entry) { return coveredBy(term, entry); });
        };
        const int shared = int(std::count_if(included.begin(), included.end(), holds));
        if (shared == 0 || std::any_of(excluded.begin(), excluded.end(), holds))
            continue;
        hits.push_back({shared, added.size(), position,
                        hitLine(rows.integer(0), shared, shared == int(included.size()), matched, added)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        return a.shared != b.shared ? a.shared > b.shared : a.added < b.added;
    });
    QStringList lines;
    for (const Hit &hit : hits)
        lines.append(hit.line);
    return lines;
}

// Queries over the shipped table: every herb alone, every herb with the
// next, three herbs with one left out, and pinyin.
QStringList shippedQueries(const HerbTable &table)
{
    QStringList queries{u"桂枝 芍药 甘草"_s, u"麻黄 -桂枝"_s, u"gz sy"_s, u"dh hq -gc"_s, u"人参 白术 茯苓 甘草"_s};
    const std::vector<HerbEntry> &entries = table.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString &next = entries[(i + 1) % entries.size()].name;
        const QString &third = entries[(i + 7) % entries.size()].name;
        queries << entries[i].name << entries[i].name + u' ' + next
                << u"%1 %2 甘草 -%3"_s.arg(entries[i].name, next, third);
    }
    return queries;
}

} // namespace

class TestHerbIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_shipped;

private Q_SLOTS:
    void initTestCase()
    {
        // The catalogue embedded in the program, written out as start-up does.
        m_shipped = m_dir.filePath(u"shipped.db"_s);
        QVERIFY(QFile::copy(u":/MDB/_"_s, m_shipped));
        QFile::setPermissions(m_shipped, QFile::ReadOwner | QFile::WriteOwner);
    }

    void ranking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected"); // 方名 shared/added, in order
        // All herbs first, then most shared, then fewest added, then catalogue order.
        QTest::newRow("two herbs") << u"桂枝 芍药"_s
                                   << QStringList{u"乙方 2/1"_s, u"甲方 2/2"_s, u"丁方 1/1"_s, u"戊方 1/1"_s,
                                                  u"丙方 1/3"_s};
        // 甘草 finds its processed forms; 炙甘草 only itself.
        QTest::newRow("base herb") << u"甘草"_s << QStringList{u"乙方 1/2"_s, u"甲方 1/3"_s};
        QTest::newRow("processed form") << u"炙甘草"_s << QStringList{u"甲方 1/3"_s};
        // Excluded herbs remove formulas, their processed forms included.
        QTest::newRow("exclusion") << u"桂枝 -芍药"_s << QStringList{u"戊方 1/1"_s, u"丙方 1/3"_s};
        QTest::newRow("alias in the composition") << u"麦冬 细辛"_s << QStringList{u"丙方 2/2"_s};
        QTest::newRow("nothing asked") << u"-草果"_s << QStringList{};
        QTest::newRow("nothing matched") << u"某药"_s << QStringList{};
    }

    void ranking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const HerbIndex index = fixtureIndex();
        const HerbMatcher matcher(fixtureTable());
        const HerbQuery parsed = parseHerbQuery(query, matcher);
        QStringList found;
        for (const FormulaHit &hit : index.search(parsed).all()) {
            found.append(u"%1 %2/%3"_s.arg(hit.name).arg(hit.shared).arg(hit.added.size()));
            QCOMPARE(hit.complete, hit.shared == int(parsed.included().size()));
            QCOMPARE(hit.matched.size() + hit.added.size(),
                     qsizetype(index.formula(index.find(hit.name)).herbs.size()));
        }
        QCOMPARE(found, expected);
    }

    void matchedAndAddedAsWritten()
    {
        if (!Pinyin::available())
            QSKIP("built without ICU: no pinyin table");
        const HerbIndex index = fixtureIndex();
        const HerbMatcher matcher(fixtureTable());
        // sy is 芍药 or 山药: either counts as the herb asked for.
        const HerbQuery query = parseHerbQuery(u"gz sy"_s, matcher);
        const std::vector<FormulaHit> found = index.search(query).all();
        QCOMPARE(found.size(), std::size_t(5));
        QCOMPARE(found[0].name, u"戊方"_s);
        QCOMPARE(found[0].number, 5);
        QCOMPARE(found[0].source, u"《测试》"_s);
        QCOMPARE(found[0].matched, (QStringList{u"山药"_s, u"桂枝"_s}));
        QCOMPARE(found[2].name, u"甲方"_s);
        QCOMPARE(found[2].matched, (QStringList{u"桂枝"_s, u"芍药"_s}));
        QCOMPARE(found[2].added, (QStringList{u"炙甘草"_s, u"大枣"_s}));
    }

    void buildsTheShippedCatalogueOnItsThread()
    {
        HerbIndexLoader loader(m_shipped, Key, HerbTable::shipped());
        QSignalSpy progress(&loader, &HerbIndexLoader::progressChanged);
        QSignalSpy finished(&loader, &HerbIndexLoader::finished);
        loader.start();
        QVERIFY(loader.isRunning());
        QVERIFY(finished.wait(60000));
        QVERIFY(!loader.isRunning());
        QVERIFY2(loader.errorMessage().isEmpty(), qPrintable(loader.errorMessage()));
        const std::shared_ptr<const HerbIndex> index = loader.index();
        QVERIFY(index);
        QCOMPARE(index->size(), 150);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), 150);
        QCOMPARE(progress.last().at(1).toInt(), 150);
        // Every herb of every composition resolved.
        for (int i = 0; i < index->size(); ++i)
            for (const FormulaHerb &herb : index->formula(i).herbs)
                QVERIFY2(herb.entry >= 0, qPrintable(index->name(i) + u": "_s + herb.written));
        // A query over the real catalogue: 桂枝汤 holds both, 麻黄汤 is left out.
        const HerbMatcher matcher(HerbTable::shipped());
        const HerbQuery query = parseHerbQuery(u"桂枝 芍药 -麻黄"_s, matcher);
        const std::vector<FormulaHit> found = index->search(query).all();
        QVERIFY(!found.empty());
        QVERIFY(found.front().complete);
        QStringList names;
        for (const FormulaHit &hit : found)
            names.append(hit.name);
        QVERIFY(names.contains(u"桂枝汤"_s));
        QVERIFY(names.contains(u"小建中汤"_s));
        QVERIFY(!names.contains(u"麻黄汤"_s));
        QVERIFY(!names.contains(u"小青龙汤"_s));
    }

    void holdsEveryHerbAsTheCompositionReads()
    {
        // Each herb is kept once with its doses and shared by the formulas
        // writing it alike: every formula must still give back its own.
        SqliteDatabase db(m_shipped, SqliteDatabase::Mode::ReadOnly);
        const HerbIndex index = HerbIndex::fromRows(readFormulaRows(db, Key), HerbTable::shipped());
        SqliteStatement rows(db, u"SELECT 方名, 组成 FROM data ORDER BY 编号"_s);
        int position = 0;
        while (rows.step()) {
            const Formula formula = index.formula(position++);
            QCOMPARE(formula.name, rows.text(0));
            QVERIFY(formula.deciphered);
            const std::vector<CompositionItem> items =
                parseComposition(decipherComposition(rows.text(1), BuildSettings::CompositionKey));
            QCOMPARE(formula.herbs.size(), items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                const FormulaHerb &herb = formula.herbs[i];
                QCOMPARE(herb.written, items[i].herb);
                QCOMPARE(herb.dose, items[i].dose);
                QCOMPARE(herb.modernDose, items[i].modernDose);
                QCOMPARE(herb.entry, HerbTable::shipped().resolve(items[i].herb));
            }
        }
        QCOMPARE(position, index.size());
        QVERIFY(index.unreadable().isEmpty());
    }

    void listsAFormulaWhoseCompositionIsUnreadable()
    {
        // Listed and named as unreadable, with no herbs: never garbage read as herbs.
        std::vector<FormulaRow> rows{{1, u"甲方"_s, u"《测试》"_s, u"桂枝三两（9g） 芍药三两（9g）"_s},
                                     {2, u"坏方"_s, u"《测试》"_s, QString(), false},
                                     {3, u"乙方"_s, u"《测试》"_s, u"桂枝三两（9g）"_s}};
        const HerbIndex index = HerbIndex::fromRows(std::move(rows), fixtureTable());
        QCOMPARE(index.size(), 3);
        QCOMPARE(index.find(u"坏方"_s), 1);
        QVERIFY(!index.formula(1).deciphered);
        QVERIFY(index.formula(1).herbs.empty());
        QVERIFY(index.formula(0).deciphered);
        QCOMPARE(index.unreadable(), QStringList{u"坏方"_s});
        const HerbMatcher matcher(fixtureTable());
        QCOMPARE(index.search(parseHerbQuery(u"桂枝"_s, matcher)).size(), 2);
    }

    void answersAsAPlainScanOfTheShippedCatalogue()
    {
        // The index gives, for every query, the hits a scan of the rows gives.
        const HerbTable &table = HerbTable::shipped();
        const HerbIndex index = HerbIndex::fromFile(m_shipped, Key, table);
        const HerbMatcher matcher(table);
        int nonEmpty = 0;
        for (const QString &text : shippedQueries(table)) {
            const HerbQuery query = parseHerbQuery(text, matcher);
            QStringList found;
            for (const FormulaHit &hit : index.search(query).all())
                found.append(hitLine(hit.number, hit.shared, hit.complete, hit.matched, hit.added));
            const QStringList scanned = scannedHits(m_shipped, query, table);
            QVERIFY2(found == scanned, qPrintable(text));
            nonEmpty += !scanned.isEmpty();
        }
        QVERIFY(nonEmpty > 300);
    }

    void failsAndCancelsCleanly()
    {
        HerbIndexLoader missing(m_dir.filePath(u"missing.db"_s), Key, HerbTable::shipped());
        QSignalSpy failed(&missing, &HerbIndexLoader::finished);
        missing.start();
        QVERIFY(failed.wait(60000));
        QVERIFY(!missing.index());
        QVERIFY(missing.errorMessage().startsWith(u"无法读取方剂库"_s));

        HerbIndexLoader cancelled(m_shipped, Key, HerbTable::shipped());
        QSignalSpy finished(&cancelled, &HerbIndexLoader::finished);
        cancelled.start();
        cancelled.cancel();
        QVERIFY(finished.wait(60000));
        QVERIFY(!cancelled.index());
        QVERIFY(cancelled.errorMessage().isEmpty());
        // Destroyed while building: the thread is stopped and waited for.
        auto running = std::make_unique<HerbIndexLoader>(m_shipped, Key, HerbTable::shipped());
        running->start();
        running.reset();
    }

    void aPathThatIsNoFileIsNeitherOpenedNorWaitedFor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("pipe") << u"pipe"_s;
    }

    void aPathThatIsNoFileIsNeitherOpenedNorWaitedFor()
    {
        // Put where the working copy was, a pipe would hold the loader, and
        // the program's exit waiting for it, for ever.
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + u"-working.db"_s);
        if (!makeNonRegularFile(kind, path, m_dir.filePath(u"elsewhere"_s)))
            QSKIP("no such kind of path on this system");
        PipeWatchdog watchdog(path, kind == u"pipe"_s);
        HerbIndexLoader loader(path, Key, HerbTable::shipped());
        QSignalSpy finished(&loader, &HerbIndexLoader::finished);
        loader.start();
        QVERIFY(finished.wait(60000));
        watchdog.stop();
        QVERIFY(!watchdog.opened());
        QVERIFY(!loader.index());
        QCOMPARE(loader.errorMessage(), u"无法读取方剂库以建立药物索引：“%1”不是普通文件，程序不会打开它"_s.arg(path));
    }

    void aLockedWorkingCopyIsReadOnceLetGo()
    {
        // Another program holds the working copy locked: the loader says
        // so in Chinese alone, then reads it once it is let go.
        const QString copy = m_dir.filePath(u"locked.db"_s);
        QVERIFY(QFile::copy(m_shipped, copy));
        auto holder = std::make_unique<SqliteDatabase>(copy, SqliteDatabase::Mode::ReadWrite);
        holder->exec(u"BEGIN EXCLUSIVE"_s);
        HerbIndexLoader loader(copy, Key, HerbTable::shipped());
        QSignalSpy retrying(&loader, &HerbIndexLoader::retrying);
        QSignalSpy finished(&loader, &HerbIndexLoader::finished);
        loader.start();
        QVERIFY(retrying.wait(60000));
        QCOMPARE(retrying.first().first().toString(),
                 u"无法读取方剂库以建立药物索引：数据库正被占用，%1秒后再试。"_s.arg(HerbIndexLoader::RetrySeconds));
        QVERIFY(finished.isEmpty());
        holder->exec(u"COMMIT"_s);
        holder.reset();
        QVERIFY(finished.wait(60000));
        QVERIFY2(loader.errorMessage().isEmpty(), qPrintable(loader.errorMessage()));
        QVERIFY(loader.index());
        QCOMPARE(loader.index()->size(), 150);
    }

    void comparesTwoShippedFormulas_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("both");
        QTest::addColumn<QStringList>("onlyFirst");
        QTest::addColumn<QStringList>("onlySecond");
        // 小建中汤 is 桂枝汤 with 芍药 doubled and 饴糖 added.
        QTest::newRow("桂枝汤/小建中汤") << u"桂枝汤"_s << u"小建中汤"_s
                                         << QStringList{u"桂枝 三两（9g） 三两（9g）"_s,
                                                        u"芍药 三两（9g） 六两（18g）"_s,
                                                        u"炙甘草 二两（6g） 二两（6g）"_s,
                                                        u"生姜 三两（9g） 三两（9g）"_s,
                                                        u"大枣 十二枚（3枚） 十二枚（6枚）"_s}
                                         << QStringList{} << QStringList{u"饴糖 一升（30g）"_s};
        QTest::newRow("大承气汤/麻子仁丸")
            << u"大承气汤"_s << u"麻子仁丸"_s
            << QStringList{u"大黄 四两（12g） 一斤（12g）"_s, u"厚朴 半斤（24g） 一尺（9g）"_s,
                           u"枳实 五枚（12g） 半斤（9g）"_s}
            << QStringList{u"芒硝 三合（9g）"_s}
            << QStringList{u"麻子仁 二升（20g）"_s, u"芍药 半斤（9g）"_s, u"杏仁 一升（10g）"_s};
    }

    void comparesTwoShippedFormulas()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const HerbTable &table = HerbTable::shipped();
        SqliteDatabase db(m_shipped, SqliteDatabase::Mode::ReadOnly);
        const auto numberOf = [&](const QString &name) {
            SqliteStatement row(db, u"SELECT 编号 FROM data WHERE 方名 = ?"_s);
            row.bind(1, name);
            return row.step() ? row.integer(0) : -1;
        };
        const std::optional<FormulaDetails> a = readFormulaDetails(db, Key, numberOf(first), table);
        const std::optional<FormulaDetails> b = readFormulaDetails(db, Key, numberOf(second), table);
        QVERIFY(a && b);
        const FormulaComparison comparison = compareFormulas(*a, *b, table);
        const auto list = [](const std::vector<ComparedHerb> &herbs) {
            QStringList out;
            for (const ComparedHerb &herb : herbs)
                out.append(QStringList{herb.name, herb.firstDose, herb.secondDose}
                               .filter(QRegularExpression(u"."_s))
                               .join(u' '));
            return out;
        };
        QTEST(list(comparison.both), "both");
        QTEST(list(comparison.onlyFirst), "onlyFirst");
        QTEST(list(comparison.onlySecond), "onlySecond");
        const QString text = comparison.text();
        QVERIFY(text.startsWith(u"组成对比：%1 与 %2"_s.arg(first, second)));
        QVERIFY(text.contains(a->functions) && text.contains(b->functions));
        QVERIFY(text.contains(a->indications) && text.contains(b->indications));
        QVERIFY(!readFormulaDetails(db, Key, 999999, table));
    }
};

QTEST_GUILESS_MAIN(TestHerbIndex)
#include "test_herb_index.moc"
