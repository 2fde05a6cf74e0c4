// SPDX-License-Identifier: MIT
// The catalogue that ships inside the program, read from the built database:
// its size, its categories, its limits, its enciphered compositions and its
// cautions on toxic herbs and high doses, checked against herb_limits.tsv.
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

namespace {

// One row of herb_limits.tsv: the pharmacopoeia name, every name a composition item may begin
// with, the toxicity grade and the dose range (未核 where no copy settled it).
struct HerbLimit
{
    QString name;
    QStringList names;
    QString grade;
    QString range;
    double low = 0;
    double high = 0;
    QString source;
};

QList<HerbLimit> readHerbLimits(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    const QRegularExpression range(u"^(\\d+(?:\\.\\d+)?)～(\\d+(?:\\.\\d+)?)g$"_s);
    QList<HerbLimit> herbs;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u"药名\t"_s))
            continue;
        const QStringList columns = line.split(u'\t');
        if (columns.size() != 5)
            qFatal("herb table: not five columns: %s", qPrintable(line));
        HerbLimit herb{columns[0], {columns[0]}, columns[2], columns[3], 0, 0, columns[4]};
        herb.names += columns[1].split(u'、', Qt::SkipEmptyParts);
        if (const QRegularExpressionMatch m = range.match(herb.range); m.hasMatch()) {
            herb.low = m.captured(1).toDouble();
            herb.high = m.captured(2).toDouble();
        }
        herbs << herb;
    }
    return herbs;
}

// A composition's items: separated by blanks, except inside full-width brackets.
QStringList compositionItems(const QString &composition)
{
    QStringList items;
    QString item;
    int depth = 0;
    for (const QChar c : composition) {
        if (c == u'（')
            ++depth;
        else if (c == u'）')
            --depth;
        if (c == u' ' && depth == 0) {
            if (!item.isEmpty())
                items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.isEmpty())
        items << item;
    return items;
}

// The rule of data/README.md: an item counts for the table herb whose longest name it begins with.
// It needs a caution when the herb is graded 有大毒/有毒/有小毒, or when its largest gram figure is
// above the range (unless 附注 says the grams are a batch: "即制剂总量"). A caution is one sentence
// of 禁忌 or 附注 naming the herb, with its grade when graded and its range when the range is known.
// Returns the pharmacopoeia names of the herbs that lack one.
QStringList missingCautions(const QList<HerbLimit> &herbs, const QString &composition, const QString &contraindications,
                            const QString &notes)
{
    const QRegularExpression grams(u"(\\d+(?:\\.\\d+)?)g"_s);
    const QStringList sentences = QString(contraindications + u'。' + notes).split(QRegularExpression(u"。|；|<br>"_s));
    const bool batch = notes.contains(u"即制剂总量"_s);
    QStringList missing;
    for (const QString &item : compositionItems(composition)) {
        const HerbLimit *herb = nullptr;
        qsizetype matched = 0;
        for (const HerbLimit &candidate : herbs) {
            for (const QString &name : candidate.names) {
                if (name.size() > matched && item.startsWith(name)) {
                    herb = &candidate;
                    matched = name.size();
                }
            }
        }
        if (herb == nullptr)
            continue;
        double dose = 0;
        for (const QRegularExpressionMatch &m : grams.globalMatch(item))
            dose = std::max(dose, m.captured(1).toDouble());
        const bool graded = herb->grade.startsWith(u'有');
        const bool known = herb->range != u"未核"_s;
        const bool over = known && !batch && dose > herb->high;
        if (!graded && !over)
            continue;
        const bool cautioned = std::any_of(sentences.cbegin(), sentences.cend(), [&](const QString &s) {
            const bool named = std::any_of(herb->names.cbegin(), herb->names.cend(),
                                           [&](const QString &name) { return s.contains(name); });
            return named && (!graded || s.contains(herb->grade)) && (!known || s.contains(herb->range));
        });
        if (!cautioned)
            missing << herb->name;
    }
    return missing;
}

} // namespace

class TestShippedCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    QList<HerbLimit> m_herbs;

private Q_SLOTS:
    void initTestCase()
    {
        // The copy embedded in the program, written out as start-up does.
        m_file = m_dir.filePath(u"shipped.db"_s);
        QVERIFY(QFile::copy(u":/MDB/_"_s, m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        m_herbs = readHerbLimits(QStringLiteral(HERB_LIMITS));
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

    // The caution rule of data/README.md, checked on small records first so that a fault in the
    // check itself shows: which items count, which sentence satisfies it, when a dose is too high.
    void cautionRule_data()
    {
        QTest::addColumn<QString>("composition");
        QTest::addColumn<QString>("contraindications");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("missing");

        const QString pinellia = u"半夏有毒，本方用9g，药典用量3～9g，内服一般炮制后使用。"_s;
        QTest::newRow("toxic herb, no caution")
            << u"半夏半升（洗，9g） 生姜三两（9g）"_s << u"阴虚者慎用。"_s << QString() << QStringList{u"半夏"_s};
        QTest::newRow("toxic herb, exact caution in notes")
            << u"半夏半升（洗，9g）"_s << QString() << pinellia << QStringList();
        QTest::newRow("caution without the range")
            << u"半夏半升（洗，9g）"_s << u"半夏有毒，不可过量。"_s << QString() << QStringList{u"半夏"_s};
        QTest::newRow("caution with the wrong grade")
            << u"杏仁七十个（6g）"_s << u"杏仁有毒，药典用量5～10g。"_s << QString() << QStringList{u"苦杏仁"_s};
        QTest::newRow("herb and range in different sentences")
            << u"半夏半升（9g）"_s << u"半夏有毒。药典用量3～9g。"_s << QString() << QStringList{u"半夏"_s};
        QTest::newRow("dose above the range")
            << u"柴胡半斤（24g） 黄芩三两（9g）"_s << QString() << QString() << QStringList{u"柴胡"_s};
        QTest::newRow("dose above the range, cautioned")
            << u"柴胡半斤（24g）"_s << u"柴胡本方用24g，高于药典用量3～10g，临证酌定。"_s << QString() << QStringList();
        QTest::newRow("dose range reaching above")
            << u"生地黄（18～30g）"_s << QString() << QString() << QStringList{u"地黄"_s};
        QTest::newRow("batch amounts are not doses")
            << u"柴胡一两（30g）"_s << QString() << u"组成所注克数即制剂总量，非一次用量。"_s << QStringList();
        QTest::newRow("batch amounts, toxic herb still cautioned")
            << u"朱砂一两（30g）"_s << QString() << u"组成所注克数即制剂总量。"_s << QStringList{u"朱砂"_s};
        QTest::newRow("香附子 is 香附, not 附子") << u"香附子一两（9g）"_s << QString() << QString() << QStringList();
        QTest::newRow("半夏曲 is not 半夏") << u"半夏曲二两（6g）"_s << QString() << QString() << QStringList();
        QTest::newRow("graded herb without a settled range")
            << u"巴豆一枚（去皮心，熬）"_s << u"巴豆有大毒，孕妇禁用。"_s << QString() << QStringList();
        QTest::newRow("herb not in the table") << u"茯苓三两（90g）"_s << QString() << QString() << QStringList();
    }

    void cautionRule()
    {
        QFETCH(QString, composition);
        QFETCH(QString, contraindications);
        QFETCH(QString, notes);
        QFETCH(QStringList, missing);
        QCOMPARE(missingCautions(m_herbs, composition, contraindications, notes), missing);
    }

    void herbTableIsWellFormed()
    {
        QVERIFY(m_herbs.size() > 100);
        const QRegularExpression range(u"^\\d+(\\.\\d+)?～\\d+(\\.\\d+)?g$"_s);
        const QSet<QString> grades{u"有大毒"_s, u"有毒"_s, u"有小毒"_s, u"无"_s, u"未收载"_s};
        QSet<QString> names;
        for (const HerbLimit &herb : m_herbs) {
            QVERIFY2(grades.contains(herb.grade), qPrintable(herb.name + u": "_s + herb.grade));
            QVERIFY2(herb.range == u"未核"_s || range.match(herb.range).hasMatch(), qPrintable(herb.name));
            QVERIFY2(herb.range == u"未核"_s || herb.low <= herb.high, qPrintable(herb.name));
            QVERIFY2(!herb.source.trimmed().isEmpty(), qPrintable(herb.name));
            for (const QString &name : herb.names) {
                QVERIFY2(!names.contains(name), qPrintable(name));
                names.insert(name);
            }
        }
    }

    void toxicAndHighDosesCarryACaution()
    {
        SqliteDatabase db(m_file, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement rows(db, u"SELECT 方名, 组成, 禁忌, 附注 FROM data"_s);
        QStringList faults;
        while (rows.step()) {
            const QString composition = decipherComposition(rows.text(1), BuildSettings::CompositionKey);
            for (const QString &herb : missingCautions(m_herbs, composition, rows.text(2), rows.text(3)))
                faults << rows.text(0) + u": "_s + herb;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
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
