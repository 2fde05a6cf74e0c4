// SPDX-License-Identifier: MIT
// Small herb tables for the tests. fixtureTable(), for matching and ranking:
// a herb with processed forms, a kind with two kinds below it, two herbs
// whose initials are the same (芍药, 山药), an alias, verified and unverified
// facts, and rules of both rhymes over herbs and groups, each source citing
// work and entry before the copy it was read from. checkTable(), for the
// check and the comparison, adds forms of herbs that rules name, a
// monograph's own pairs (不宜同用), one of them also a rhyme pair, and the
// rarer grades and doses.
#pragma once

#include "herbs/HerbTable.h"

#include <QString>

inline const char16_t *const FixtureHerbs = uR"(
药名: 甘草
毒性: 无
用量: 2～10g
孕妇: 无
依据: 《中国药典》2020年版一部“甘草”(副本 example.org/甘草.html)

药名: 炙甘草
属: 甘草
毒性: 无
用量: 2～10g
孕妇: 无
依据: 《中国药典》2020年版一部“炙甘草”(副本 example.org/炙甘草.html)

药名: 生甘草
属: 甘草
毒性: 无
用量: 2～10g
孕妇: 无
依据: 《中国药典》2020年版一部“生甘草”(副本 example.org/生甘草.html)

药名: 芍药
反畏组: 芍药类
毒性: 无
用量: 6～15g
孕妇: 无
依据: 《中国药典》2020年版一部“芍药”(副本 example.org/芍药.html)

药名: 白芍
属: 芍药
毒性: 无
用量: 6～15g
孕妇: 无
依据: 《中国药典》2020年版一部“白芍”(副本 example.org/白芍.html)

药名: 赤芍
属: 芍药
毒性: 无
用量: 6～12g
孕妇: 无
依据: 《中国药典》2020年版一部“赤芍”(副本 example.org/赤芍.html)

药名: 山药
别名: 薯蓣
毒性: 无
用量: 15～30g
孕妇: 无
依据: 《中国药典》2020年版一部“山药”(副本 example.org/山药.html)

药名: 桂枝
毒性: 无
用量: 3～10g
孕妇: 慎用
依据: 《中国药典》2020年版一部“桂枝”；副本 example.org/guizhi.html

药名: 麦冬
别名: 麦门冬
毒性: 无
用量: 6～12g
孕妇: 无
依据: 《中国药典》2020年版一部“麦冬”(副本 example.org/麦冬.html)

药名: 细辛
毒性: 小毒
用量: 1～3g
孕妇: 未核
依据: 《中国药典》2020年版一部“细辛”(副本 example.org/细辛.html)

药名: 草果
毒性: 无
用量: 3～6g
孕妇: 无
依据: 《中国药典》2020年版一部“草果”(副本 example.org/草果.html)

药名: 甘遂
毒性: 有毒
用量: 0.5～1.5g
孕妇: 禁用
依据: 《中国药典》2020年版一部“甘遂”（副本某；收尾项挂在子记录下）

药名: 附子
反畏组: 乌头类
毒性: 有毒
用量: 3～15g
孕妇: 慎用
依据: 《中国药典》2020年版一部“附子”(副本 example.org/附子.html)

药名: 草乌
反畏组: 乌头类
毒性: 大毒
用量: 1.5～3g
孕妇: 禁用
依据: 《中国药典》2020年版一部“草乌”，副本 example.org/caowu.html

药名: 半夏
毒性: 有毒
用量: 3～9g
孕妇: 慎用
依据: 《中国药典》2020年版一部“半夏”(副本 example.org/半夏.html)

药名: 人参
反畏组: 诸参
毒性: 无
用量: 3～9g
孕妇: 无
依据: 《中国药典》2020年版一部“人参”(副本 example.org/人参.html)

药名: 藜芦
毒性: 有毒
用量: 药典未收载
孕妇: 禁用
依据: 《中国药典》2020年版一部“藜芦”(副本 example.org/藜芦.html)

药名: 丁香
毒性: 无
用量: 1～3g
孕妇: 无
依据: 《中国药典》2020年版一部“丁香”(副本 example.org/丁香.html)

药名: 郁金
毒性: 无
用量: 3～10g
孕妇: 未核
依据: 《中国药典》2020年版一部“郁金”(副本 example.org/郁金.html)

药名: 大枣
毒性: 未核
用量: 未核
孕妇: 未核

配伍禁忌: 十八反
甲: 甘草
乙: 甘遂
依据: 《中药学》教材十八反释文“甘草反甘遂”，副本 example.org/shibafan.html

配伍禁忌: 十八反
甲: 乌头类
乙: 半夏
依据: 《中药学》教材十八反释文“乌头（川乌、附子、草乌）反半夏”，副本 example.org/shibafan.html

配伍禁忌: 十八反
甲: 藜芦
乙: 诸参、细辛、芍药类
依据: 《中药学》教材十八反释文“藜芦反人参、细辛、芍药（赤芍、白芍）”，副本 example.org/shibafan.html

配伍禁忌: 十九畏
甲: 丁香
乙: 郁金
依据: 《中药学》教材十九畏“丁香畏郁金”；释文“丁香（包括母丁香）”，副本 example.org/shijiuwei.html
)";

// Forms under herbs of fixtureTable() and the pairs its monographs name.
inline const char16_t *const CheckHerbs = uR"(
药名: 生附子
属: 附子
毒性: 大毒
用量: 未核
孕妇: 禁用
依据: 《中国药典》2020年版一部“附子”(副本 example.org/fuzi.html)

药名: 炮附子
属: 附子
毒性: 有毒
用量: 3～15g
孕妇: 慎用
依据: 《中国药典》2020年版一部“附子”(副本 example.org/fuzi.html)

药名: 制附子
属: 附子
毒性: 有毒
用量: 3～15g
孕妇: 慎用
依据: 《中国药典》2020年版一部“附子”(副本 example.org/fuzi.html)

药名: 姜半夏
属: 半夏
毒性: 有毒
用量: 3～9g
孕妇: 慎用
依据: 《中国药典》2020年版一部“姜半夏”(副本 example.org/jiangbanxia.html)

药名: 红参
属: 人参
毒性: 无
用量: 3～9g
孕妇: 无
依据: 《中国药典》2020年版一部“红参”(副本 example.org/hongshen.html)

药名: 西洋参
别名: 花旗参
毒性: 无
用量: 3～6g
孕妇: 无
依据: 《中国药典》2020年版一部“西洋参”(副本 example.org/xiyangshen.html)

药名: 母丁香
属: 丁香
毒性: 无
用量: 1～3g
孕妇: 无
依据: 《中国药典》2020年版一部“母丁香”(副本 example.org/mudingxiang.html)

药名: 黄芪
毒性: 无
用量: 9～30g
孕妇: 无
依据: 《中国药典》2020年版一部“黄芪”(副本 example.org/huangqi.html)

药名: 炒黄芪
属: 黄芪
毒性: 未核
用量: 未核
孕妇: 未核

药名: 当归
毒性: 无
用量: 6～12g
孕妇: 无
依据: 《中国药典》2020年版一部“当归”(副本 example.org/danggui.html)

药名: 当归身
属: 当归
毒性: 未核
用量: 未核
孕妇: 未核

药名: 试忌药
毒性: 无
用量: 1～2g
孕妇: 忌用
依据: 《试验书》“试忌药”（副本 example.org/shijiyao.html）

药名: 外敷药
毒性: 小毒
用量: 外用适量
孕妇: 无
依据: 《试验书》“外敷药”（副本 example.org/waifuyao.html）

配伍禁忌: 不宜同用
甲: 半夏
乙: 附子、草乌
依据: 《中国药典》2020年版一部“半夏”【注意】“不宜与附子、草乌同用”(副本 example.org/banxia.html)

配伍禁忌: 不宜同用
甲: 西洋参
乙: 藜芦
依据: 《中国药典》2020年版一部“西洋参”【注意】“不宜与藜芦同用”；副本 example.org/xiyangshen.html
)";

inline const HerbTable &fixtureTable()
{
    static const HerbTable table = HerbTable::fromText(QString::fromUtf16(FixtureHerbs), QStringLiteral("fixture.txt"));
    return table;
}

inline const HerbTable &checkTable()
{
    static const HerbTable table =
        HerbTable::fromSources({{QString::fromUtf16(FixtureHerbs), QStringLiteral("fixture.txt")},
                                {QString::fromUtf16(CheckHerbs), QStringLiteral("check.txt")}});
    return table;
}
