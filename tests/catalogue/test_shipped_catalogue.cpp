// SPDX-License-Identifier: MIT
// The catalogue that ships inside the program, read from the built database:
// its size, its categories, its limits, its enciphered compositions and its
// warnings on toxic herbs.
#include "BuildSettings.h"
#include "catalogue/CatalogueBuilder.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "platform/data/SqliteDatabase.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

class TestShippedCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

private Q_SLOTS:
    void initTestCase()
    {
        // The copy embedded in the program, written out as start-up does.
        m_file = m_dir.filePath(u"shipped.db"_s);
        QVERIFY(QFile::copy(u":/MDB/_"_s, m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    }

    void verifiesCleanly() { QCOMPARE(verifyCatalogue(m_file, BuildSettings::CompositionKey), QStringList()); }

    void everyRecordIsComplete()
    {
        SqliteDatabase db(m_file, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement rows(db, u"SELECT * FROM data"_s);
        QSet<QString> names;
        QHash<QString, int> categories;
        int count = 0;
        while (rows.step()) {
            ++count;
            const QString name = rows.text(1);
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            for (int i = 1; i < int(DataColumns.size()); ++i) {
                QVERIFY2(!rows.isNull(i) && !rows.text(i).trimmed().isEmpty(),
                         qPrintable(name + u": "_s + columnName(i)));
                if (DataColumns[std::size_t(i)].maxLength > 0)
                    QVERIFY(rows.text(i).size() <= DataColumns[std::size_t(i)].maxLength);
            }
            QVERIFY2(rows.text(2).startsWith(u'《') && rows.text(2).endsWith(u'》'), qPrintable(name));
            const QString category = rows.text(3).section(u'·', 0, 0);
            QVERIFY2(category.endsWith(u'剂'), qPrintable(name + u": "_s + rows.text(3)));
            ++categories[category];

            const QString plain = decipherComposition(rows.text(CompositionColumn), BuildSettings::CompositionKey);
            QVERIFY2(!plain.isEmpty() && !plain.contains(QChar::ReplacementCharacter), qPrintable(name));
            QCOMPARE(encipherComposition(plain, BuildSettings::CompositionKey), rows.text(CompositionColumn));
        }
        QCOMPARE(count, 150);
        const QStringList required{u"解表剂"_s, u"泻下剂"_s,     u"和解剂"_s, u"清热剂"_s, u"祛暑剂"_s,
                                   u"温里剂"_s, u"表里双解剂"_s, u"补益剂"_s, u"固涩剂"_s, u"安神剂"_s,
                                   u"开窍剂"_s, u"理气剂"_s,     u"理血剂"_s, u"治风剂"_s, u"治燥剂"_s,
                                   u"祛湿剂"_s, u"祛痰剂"_s,     u"消食剂"_s, u"驱虫剂"_s};
        for (const QString &category : required)
            QVERIFY2(categories.value(category) >= 3, qPrintable(category));
    }

    void toxicHerbsCarryACaution()
    {
        // A record whose composition names one of these herbs warns about it: some sentence of
        // 禁忌 or 附注 names the herb together with a dose in grams or a word of caution.
        const QStringList herbs{u"细辛"_s, u"附子"_s, u"吴茱萸"_s, u"朱砂"_s, u"雄黄"_s,
                                u"麝香"_s, u"甘遂"_s, u"大戟"_s,   u"芫花"_s, u"巴豆"_s};
        const QRegularExpression caution(u"毒|慎|忌|禁|不宜|不可|过量|\\d+(\\.\\d+)?(～\\d+(\\.\\d+)?)?g"_s);
        const QRegularExpression sentenceEnd(u"。|；|<br>"_s);

        SqliteDatabase db(m_file, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement rows(db, u"SELECT 方名, 组成, 禁忌, 附注 FROM data"_s);
        int checked = 0;
        while (rows.step()) {
            const QString name = rows.text(0);
            // 香附子 is 香附, not 附子.
            const QString composition =
                decipherComposition(rows.text(1), BuildSettings::CompositionKey).remove(u"香附子"_s);
            const QStringList sentences = QString(rows.text(2) + u'。' + rows.text(3)).split(sentenceEnd);
            for (const QString &herb : herbs) {
                if (!composition.contains(herb))
                    continue;
                ++checked;
                const bool warned = std::any_of(sentences.cbegin(), sentences.cend(), [&](const QString &s) {
                    return s.contains(herb) && s.contains(caution);
                });
                QVERIFY2(warned, qPrintable(name + u": "_s + herb));
            }
        }
        QVERIFY(checked > 0);
    }

    void wellKnownFormulasAreThere()
    {
        SqliteDatabase db(m_file, SqliteDatabase::Mode::ReadOnly);
        for (const QString &name : {u"麻黄汤"_s, u"桂枝汤"_s, u"小柴胡汤"_s, u"六味地黄丸"_s, u"补中益气汤"_s,
                                    u"血府逐瘀汤"_s, u"四君子汤"_s, u"四物汤"_s, u"银翘散"_s, u"白虎汤"_s}) {
            SqliteStatement find(db, u"SELECT count(*) FROM data WHERE 方名 = ?"_s);
            find.bind(1, name);
            QVERIFY(find.step());
            QVERIFY2(find.integer(0) == 1, qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestShippedCatalogue)
#include "test_shipped_catalogue.moc"
