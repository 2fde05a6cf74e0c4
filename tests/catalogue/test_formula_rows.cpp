// SPDX-License-Identifier: MIT
// The formula rows the catalogue reads for others: every row listed in 编号
// order, a composition given only when it deciphers to what was enciphered
// (never what another key or a damaged text makes of it), one row with its
// 功用, 主治 and 用法. The reading of a path that is no regular file is tested
// through its user, the herb index loader (tests/herbs/test_herb_index.cpp).
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "catalogue/FormulaRows.h"
#include "cipher/Unit_DESCrypt.h"
#include "platform/data/SqliteDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Key = u"260307"_s;
const QString Composition = u"麻黄三两（去节，9g） 桂枝二两（6g） 炙甘草一两（3g）"_s;

QString enciphered(const QString &plain, const QString &key = Key)
{
    return encipherComposition(plain, key.toStdString());
}

// The stored form of bytes that are no text encipherComposition accepts.
QString encipheredBytes(const QByteArray &bytes)
{
    return QString::fromStdString(DesEncryptHex(bytes.toStdString(), Key.toStdString()));
}

} // namespace

class TestFormulaRows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void onlyWhatWasEncipheredIsDeciphered_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("deciphered");
        const QString whole = enciphered(Composition);
        QTest::newRow("as stored") << whole << true;
        QTest::newRow("lower-case digits") << whole.toLower() << true;
        QTest::newRow("a multiple of eight bytes") << enciphered(u"麻黄三两"_s) << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("odd length") << whole.chopped(1) << false;
        QTest::newRow("half a block") << whole.chopped(8) << false;
        QTest::newRow("a character that is no digit") << whole.left(16) + u'G' + whole.mid(17) << false;
        QTest::newRow("a Han character") << whole.left(16) + u'麻' + whole.mid(17) << false;
        QTest::newRow("plain text") << Composition << false;
        QTest::newRow("a block after the text's end") << whole + enciphered(u"甘草"_s).left(16) << false;
        QTest::newRow("not GBK") << encipheredBytes("\x81\x20\xfe\x30 abc") << false;
        QTest::newRow("a control character") << encipheredBytes("\xc2\xe9\x01\xbb\xc6") << false;
        for (const QString &other : {u"123456"_s, u"260308"_s, u"000000"_s, u"999999"_s})
            QTest::addRow("key %s", qPrintable(other)) << enciphered(Composition, other) << false;
    }

    void onlyWhatWasEncipheredIsDeciphered()
    {
        QFETCH(QString, stored);
        QFETCH(bool, deciphered);
        const std::optional<QString> plain = decipheredComposition(stored, Key.toStdString());
        QCOMPARE(plain.has_value(), deciphered);
        if (plain)
            QCOMPARE(*plain, decipherComposition(stored, Key.toStdString()));
    }

    void everyRowIsListedAndOnlyGoodCompositionsRead()
    {
        const QString file = m_dir.filePath(u"rows.db"_s);
        {
            SqliteDatabase db(file, SqliteDatabase::Mode::Create);
            createCatalogueSchema(db);
            // Inserted out of 编号 order: read back in it.
            db.exec(
                u"INSERT INTO data (编号, 方名, 出处, 组成, 功用, 主治, 用法) VALUES "
                u"(5, '麻黄汤', '《伤寒论》', '%1', '发汗解表', '外感风寒表实证', '温服八合'), "
                u"(2, '坏方', '《伤寒论》', '%2', NULL, NULL, NULL), "
                u"(9, '空方', '《金匮要略》', NULL, NULL, NULL, NULL), "
                u"(7, '别钥方', '《金匮要略》', '%3', NULL, NULL, NULL)"_s.arg(
                    enciphered(Composition), enciphered(Composition).chopped(3), enciphered(Composition, u"123456"_s)));
        }
        const SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
        const std::vector<FormulaRow> rows = readFormulaRows(db, Key);
        QStringList listed;
        for (const FormulaRow &row : rows)
            listed << u"%1 %2 %3 %4 [%5]"_s.arg(row.number)
                          .arg(row.name, row.source, row.deciphered ? u"读"_s : u"未读"_s, row.composition);
        QCOMPARE(listed, (QStringList{u"2 坏方 《伤寒论》 未读 []"_s, u"5 麻黄汤 《伤寒论》 读 [%1]"_s.arg(Composition),
                                      u"7 别钥方 《金匮要略》 未读 []"_s, u"9 空方 《金匮要略》 未读 []"_s}));
        QStringList taken;
        forEachFormulaRowOfFile(file, Key, [&](FormulaRow &&row) { taken.append(row.name + row.composition); });
        QStringList read;
        for (const FormulaRow &row : rows)
            read.append(row.name + row.composition);
        QCOMPARE(taken, read);

        const std::optional<FormulaRecord> record = readFormulaRecord(db, Key, 5);
        QVERIFY(record);
        QCOMPARE(record->name, u"麻黄汤"_s);
        QCOMPARE(record->composition, Composition);
        QCOMPARE(record->functions, u"发汗解表"_s);
        QCOMPARE(record->indications, u"外感风寒表实证"_s);
        QCOMPARE(record->usage, u"温服八合"_s);
        const std::optional<FormulaRecord> damaged = readFormulaRecord(db, Key, 7);
        QVERIFY(damaged && !damaged->deciphered && damaged->composition.isEmpty());
        QVERIFY(!readFormulaRecord(db, Key, 4));
        QVERIFY(!readFormulaRecord(db, u"123456"_s, 5)->deciphered);
    }
};

QTEST_GUILESS_MAIN(TestFormulaRows)
#include "test_formula_rows.moc"
