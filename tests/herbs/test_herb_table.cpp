// SPDX-License-Identifier: MIT
// The herb table: its reader's checks, resolving names (aliases, traditional
// characters, descendants, groups), and the shipped table against the
// shipped catalogue's compositions.
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CatalogueSource.h"
#include "herbs/CompositionItems.h"
#include "herbs/HerbTable.h"
#include "platform/data/UnicodeTextRules.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A small table: a herb with processed forms, a kind with two kinds below
// it, a group, and one rule of each kind.
const QString Fixture = uR"(# 测试用药物表
药名: 甘草
毒性: 无
用量: 2～10g
孕妇: 无
依据: 测试

药名: 炙甘草
属: 甘草
毒性: 未核
用量: 未核
孕妇: 未核

药名: 甘遂
毒性: 有毒
用量: 0.5～1.5g
孕妇: 禁用
依据: 测试

药名: 芍药
反畏组: 芍药类
毒性: 未核
用量: 未核
孕妇: 未核

药名: 白芍
别名: 白芍药
属: 芍药
毒性: 无
用量: 6～15g
孕妇: 无
依据: 测试

药名: 生白芍
属: 白芍
毒性: 未核
用量: 未核
孕妇: 未核

药名: 赤芍
属: 芍药
毒性: 未核
用量: 未核
孕妇: 未核

药名: 藜芦
毒性: 未核
用量: 药典未收载
孕妇: 未核
依据: 测试

药名: 麦冬
别名: 麦门冬
毒性: 未核
用量: 未核
孕妇: 未核

药名: 朱砂
毒性: 有毒
用量: 0.1～0.5g；不宜入煎剂
孕妇: 禁用
依据: 测试

配伍禁忌: 十八反
甲: 甘草
乙: 甘遂
依据: 测试

配伍禁忌: 十八反
甲: 藜芦
乙: 芍药类
依据: 测试
)"_s;

QStringList names(const HerbTable &table, const std::vector<int> &entries)
{
    QStringList list;
    for (const int i : entries)
        list.append(table.entries()[std::size_t(i)].name);
    list.sort();
    return list;
}

} // namespace

class TestHerbTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFields()
    {
        const HerbTable table = HerbTable::fromText(Fixture, u"fixture.txt"_s);
        QCOMPARE(int(table.entries().size()), 10);
        const HerbEntry &cinnabar = table.entries()[std::size_t(table.resolve(u"朱砂"_s))];
        QCOMPARE(cinnabar.toxicity, HerbToxicity::Toxic);
        QCOMPARE(cinnabar.pregnancy, PregnancyUse::Forbidden);
        QVERIFY(cinnabar.dose);
        QCOMPARE(cinnabar.dose->minGrams, 0.1);
        QCOMPARE(cinnabar.dose->maxGrams, 0.5);
        QCOMPARE(cinnabar.doseText, u"0.1～0.5g；不宜入煎剂"_s);
        QCOMPARE(cinnabar.line, 58);
        const HerbEntry &veratrum = table.entries()[std::size_t(table.resolve(u"藜芦"_s))];
        QVERIFY(!veratrum.dose);
        QCOMPARE(veratrum.doseText, u"药典未收载"_s);
        QCOMPARE(veratrum.toxicity, HerbToxicity::Unverified);
        QCOMPARE(int(table.rules().size()), 2);
        QCOMPARE(table.rules()[1].kind, u"十八反"_s);
        QCOMPARE(table.rules()[1].first, u"藜芦"_s);
        QCOMPARE(table.rules()[1].second, QStringList{u"芍药类"_s});
    }

    void resolves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry"); // empty: none
        QTest::newRow("name") << u"麦冬"_s << u"麦冬"_s;
        QTest::newRow("alias") << u"麦门冬"_s << u"麦冬"_s;
        QTest::newRow("traditional alias") << u"麥門冬"_s << u"麦冬"_s;
        QTest::newRow("traditional name") << u"硃砂"_s << u"朱砂"_s; // 硃 folds through OpenCC's table
        QTest::newRow("traditional 藥") << u"白芍藥"_s << u"白芍"_s;
        QTest::newRow("blanks") << u" 甘草 "_s << u"甘草"_s;
        QTest::newRow("processed form is its own entry") << u"炙甘草"_s << u"炙甘草"_s;
        QTest::newRow("group is no herb") << u"芍药类"_s << QString();
        QTest::newRow("unknown") << u"人参"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void resolves()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        const HerbTable table = HerbTable::fromText(Fixture, u"fixture.txt"_s);
        const int found = table.resolve(name);
        QCOMPARE(found < 0 ? QString() : table.entries()[std::size_t(found)].name, entry);
    }

    void descendantsAndGroups()
    {
        const HerbTable table = HerbTable::fromText(Fixture, u"fixture.txt"_s);
        QCOMPARE(names(table, table.withDescendants(table.resolve(u"甘草"_s))), (QStringList{u"炙甘草"_s, u"甘草"_s}));
        QCOMPARE(names(table, table.withDescendants(table.resolve(u"炙甘草"_s))), QStringList{u"炙甘草"_s});
        // Two levels below 芍药: 生白芍 under 白芍.
        QCOMPARE(names(table, table.withDescendants(table.resolve(u"芍药"_s))),
                 (QStringList{u"生白芍"_s, u"白芍"_s, u"芍药"_s, u"赤芍"_s}));
        QCOMPARE(names(table, table.groupMembers(u"芍药类"_s)),
                 (QStringList{u"生白芍"_s, u"白芍"_s, u"芍药"_s, u"赤芍"_s}));
        QVERIFY(table.isGroup(u"芍药类"_s));
        QVERIFY(!table.isGroup(u"芍药"_s));
        QVERIFY(table.groupMembers(u"乌头类"_s).empty());
        QVERIFY(table.withDescendants(-1).empty());
    }

    void rejectsBadRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        const QString herb = u"药名: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s;
        QTest::newRow("no colon") << herb + u"别名 乙\n"_s << 5 << u"应为“字段: 值”"_s;
        QTest::newRow("unknown field") << herb + u"功效: 解表\n"_s << 5 << u"未知字段“功效”"_s;
        QTest::newRow("lone CR in a value") << herb + u"依据: 某书\r又一行\n"_s << 5 << u"含有控制字符 U+000D"_s;
        QTest::newRow("rule field in a herb") << herb + u"甲: 乙\n"_s << 5 << u"未知字段“甲”"_s;
        QTest::newRow("duplicate field") << herb + u"毒性: 无\n"_s << 5 << u"字段“毒性”重复"_s;
        QTest::newRow("record without 药名") << u"别名: 乙\n"_s << 1 << u"记录须以“药名”或“配伍禁忌”开头"_s;
        QTest::newRow("empty name") << u"药名:\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s << 1 << u"药名为空"_s;
        QTest::newRow("missing field") << u"药名: 甲药\n毒性: 未核\n孕妇: 未核\n"_s << 1 << u"缺少字段“用量”"_s;
        QTest::newRow("bad toxicity") << u"药名: 甲药\n毒性: 微毒\n用量: 未核\n孕妇: 未核\n"_s << 2
                                      << u"毒性“微毒”不可识别"_s;
        QTest::newRow("bad pregnancy") << u"药名: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 孕妇慎服\n"_s << 4
                                       << u"孕妇“孕妇慎服”不可识别"_s;
        QTest::newRow("dose without unit")
            << u"药名: 甲药\n毒性: 未核\n用量: 3～9\n孕妇: 未核\n"_s << 3 << u"用量“3～9”不可识别"_s;
        QTest::newRow("dose reversed") << u"药名: 甲药\n毒性: 未核\n用量: 9～3g\n孕妇: 未核\n"_s << 3
                                       << u"用量“9～3g”不可识别"_s;
        QTest::newRow("dose in words") << u"药名: 甲药\n毒性: 未核\n用量: 适量\n孕妇: 未核\n"_s << 3
                                       << u"用量“适量”不可识别"_s;
        QTest::newRow("fact without source")
            << u"药名: 甲药\n毒性: 有毒\n用量: 未核\n孕妇: 未核\n"_s << 1 << u"须写明“依据”"_s;
        QTest::newRow("duplicate name") << herb + u"\n"_s + herb << 6 << u"名称“甲药”已用于fixture.txt:1 的“甲药”"_s;
        QTest::newRow("alias is another's name")
            << herb + u"\n药名: 乙药\n别名: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s << 6
            << u"名称“甲药”已用于fixture.txt:1"_s;
        QTest::newRow("traditional duplicate")
            << u"药名: 麦冬\n毒性: 未核\n用量: 未核\n孕妇: 未核\n\n药名: 麥冬\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s
            << 6 << u"名称“麥冬”已用于fixture.txt:1"_s;
        QTest::newRow("alias repeats the name") << u"药名: 甲药\n别名: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s
                                                << 1 << u"别名“甲药”与药名或另一别名相同"_s;
        QTest::newRow("unknown parent") << u"药名: 甲药\n属: 丙药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s << 1
                                        << u"属“丙药”不在药物表中"_s;
        QTest::newRow("parent by alias")
            << herb.chopped(0) + u"别名: 丁药\n\n药名: 乙药\n属: 丁药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s << 7
            << u"属须写药名“甲药”"_s;
        QTest::newRow("parent cycle")
            << u"药名: 甲药\n属: 乙药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n\n药名: 乙药\n属: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s
            << 1 << u"“属”成环"_s;
        QTest::newRow("rule kind") << herb + u"\n配伍禁忌: 十七反\n甲: 甲药\n乙: 甲药\n依据: 测试\n"_s << 6
                                   << u"配伍禁忌“十七反”不可识别"_s;
        QTest::newRow("rule without 乙") << herb + u"\n配伍禁忌: 十八反\n甲: 甲药\n依据: 测试\n"_s << 6
                                         << u"配伍禁忌须有“甲”和“乙”"_s;
        QTest::newRow("rule without source")
            << herb + u"\n配伍禁忌: 十八反\n甲: 甲药\n乙: 甲药\n"_s << 6 << u"配伍禁忌须写明“依据”"_s;
        QTest::newRow("rule names a group with no member")
            << herb + u"\n配伍禁忌: 十九畏\n甲: 甲药\n乙: 乌头类\n依据: 测试\n"_s << 6
            << u"“乌头类”既非药名、别名，亦非有成员的反畏组"_s;
        QTest::newRow("group in no rule") << u"药名: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n反畏组: 乌头类\n"_s << 5
                                          << u"反畏组“乌头类”未见于任何配伍禁忌"_s;
        QTest::newRow("group named like a herb")
            << herb + u"\n药名: 乙药\n反畏组: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s << 7
            << u"反畏组“甲药”与药名或别名同名"_s;
    }

    void rejectsBadRecords()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            HerbTable::fromText(text, u"fixture.txt"_s);
            QFAIL("no error");
        } catch (const SourceError &error) {
            const QString said = error.message();
            QVERIFY2(said.startsWith(u"fixture.txt:%1: "_s.arg(line)), qPrintable(said));
            QVERIFY2(said.contains(message), qPrintable(said));
        }
    }

    void readsSeveralFiles()
    {
        // A rule in one file may name herbs of another; a duplicate across
        // files names the second file.
        const QString herbs = u"药名: 甲药\n毒性: 未核\n用量: 未核\n孕妇: 未核\n"_s;
        const QString rules = u"配伍禁忌: 十九畏\n甲: 甲药\n乙: 甲药\n依据: 测试\n"_s;
        QCOMPARE(int(HerbTable::fromSources({{herbs, u"a.txt"_s}, {rules, u"b.txt"_s}}).rules().size()), 1);
        try {
            HerbTable::fromSources({{herbs, u"a.txt"_s}, {herbs, u"b.txt"_s}});
            QFAIL("no error");
        } catch (const SourceError &error) {
            QVERIFY2(error.message().startsWith(u"b.txt:1: "_s), qPrintable(error.message()));
        }
    }

    // Every herb of every composition of the catalogue source resolves to
    // exactly one entry of the shipped table; so does every name the
    // rules use, and the issue's own examples resolve as the issue says.
    void shippedTableCoversTheCatalogue()
    {
        const HerbTable &table = HerbTable::shipped();
        QVERIFY(!table.entries().empty());
        int herbs = 0;
        QStringList unresolved;
        for (const SourceRecord &record : readCatalogueSource(QStringLiteral(CATALOGUE_SOURCE_DIR))) {
            const QString composition = record.fields[CompositionColumn].value_or(QString());
            QVERIFY2(!composition.isEmpty(), qPrintable(record.name()));
            for (const CompositionItem &item : parseComposition(composition)) {
                ++herbs;
                if (table.resolve(item.herb) < 0)
                    unresolved.append(record.name() + u": "_s + item.herb);
            }
        }
        QCOMPARE(unresolved, QStringList());
        QVERIFY(herbs > 1000);

        // Exactly one: no two entries share a folded name or alias.
        QSet<QString> seen;
        for (const HerbEntry &entry : table.entries()) {
            QStringList all{entry.name};
            all += entry.aliases;
            for (const QString &name : std::as_const(all)) {
                const QString folded = searchFoldedText(name);
                QVERIFY2(!seen.contains(folded), qPrintable(name));
                seen.insert(folded);
            }
        }
    }

    void shippedTableResolvesNamesAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::newRow("麦门冬") << u"麦门冬"_s << u"麦冬"_s;
        QTest::newRow("麥門冬") << u"麥門冬"_s << u"麦冬"_s;
        QTest::newRow("白茯苓") << u"白茯苓"_s << u"茯苓"_s;
        QTest::newRow("炙甘草") << u"炙甘草"_s << u"炙甘草"_s;
        QTest::newRow("白芍药") << u"白芍药"_s << u"白芍"_s;
        // Traditional characters that OpenCC's table folds and ICU's leaves.
        QTest::newRow("白朮") << u"白朮"_s << u"白术"_s;
        QTest::newRow("蒼朮") << u"蒼朮"_s << u"苍术"_s;
        QTest::newRow("殭蠶") << u"殭蠶"_s << u"僵蚕"_s;
    }

    void shippedTableResolvesNamesAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        const HerbTable &table = HerbTable::shipped();
        const int found = table.resolve(name);
        QVERIFY2(found >= 0, qPrintable(name));
        QCOMPARE(table.entries()[std::size_t(found)].name, entry);
    }

    void shippedGroups()
    {
        const HerbTable &table = HerbTable::shipped();
        const auto has = [&](const QString &group, const QString &herb) {
            const std::vector<int> members = table.groupMembers(group);
            return std::find(members.begin(), members.end(), table.resolve(herb)) != members.end();
        };
        // 甘草 finds its processed forms; 炙甘草 only itself.
        const QStringList liquorice = names(table, table.withDescendants(table.resolve(u"甘草"_s)));
        QVERIFY(liquorice.contains(u"炙甘草"_s) && liquorice.contains(u"生甘草"_s));
        QCOMPARE(names(table, table.withDescendants(table.resolve(u"炙甘草"_s))), QStringList{u"炙甘草"_s});
        // The aconites cover 川乌, 草乌, 附子 and its processed forms, not 白附子.
        for (const QString &herb : {u"川乌"_s, u"草乌"_s, u"附子"_s, u"制附子"_s, u"炮附子"_s})
            QVERIFY2(has(u"乌头类"_s, herb), qPrintable(herb));
        QVERIFY(!has(u"乌头类"_s, u"白附子"_s));
        for (const QString &herb : {u"白芍"_s, u"赤芍"_s, u"芍药"_s, u"生白芍"_s, u"赤芍药"_s})
            QVERIFY2(has(u"芍药类"_s, herb), qPrintable(herb));
        for (const QString &herb : {u"人参"_s, u"南沙参"_s, u"丹参"_s, u"玄参"_s, u"元参"_s, u"苦参"_s})
            QVERIFY2(has(u"诸参"_s, herb), qPrintable(herb));
        QVERIFY(!has(u"诸参"_s, u"西洋参"_s));
        for (const QString &herb : {u"瓜蒌"_s, u"瓜蒌仁"_s, u"瓜蒌皮"_s, u"天花粉"_s, u"栝楼实"_s})
            QVERIFY2(has(u"瓜蒌类"_s, herb), qPrintable(herb));
        for (const QString &herb : {u"川贝母"_s, u"浙贝母"_s, u"象贝"_s})
            QVERIFY2(has(u"贝母类"_s, herb), qPrintable(herb));
        // The three lines of the 十八反 rhyme and the nine pairs of 十九畏.
        int pairs18 = 0, pairs19 = 0;
        QStringList ownPairs; // the pharmacopoeia's own 不宜同用, by the monograph that says it
        for (const IncompatibilityRule &rule : table.rules()) {
            pairs18 += rule.kind == u"十八反";
            pairs19 += rule.kind == u"十九畏";
            if (rule.kind == u"不宜同用")
                ownPairs.append(rule.first + u'>' + rule.second.join(u'、'));
        }
        QCOMPARE(pairs18, 3);
        QCOMPARE(pairs19, 9);
        for (const QString &pair : {u"西洋参>藜芦"_s, u"党参>藜芦"_s, u"红参>藜芦、五灵脂"_s, u"母丁香>郁金"_s})
            QVERIFY2(ownPairs.contains(pair), qPrintable(pair));
    }
};

QTEST_GUILESS_MAIN(TestHerbTable)
#include "test_herb_table.moc"
