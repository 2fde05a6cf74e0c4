// SPDX-License-Identifier: MIT
// The herbs of a composition as the catalogue writes it: each herb with its
// classical dose and, in full-width brackets, the modern dose and any
// remarks, items separated by blanks:
//   麻黄三两（去节，9g） 桂枝二两（6g） 大枣十二枚（擘，3枚）
// Also read: several herbs sharing one dose (黄连、黄芩各三两（各9g）,
// 大戟、甘遂等分), doses without number (适量, 少许, 等分), ranges
// (三五钱或一两（9～30g）, 钱半至三钱), a name followed by 等 ("茯苓等": the
// herb is 茯苓), commas or 、 between items, half-width brackets.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

// One herb of a composition as the catalogue writes it: 麻黄三两（去节，9g）
struct CompositionItem
{
    QString herb;                // 麻黄 (the name as written, processing words kept: 炙甘草)
    QString dose;                // 三两 (classical dose as written, may be empty)
    std::optional<double> grams; // 9 (the modern gram dose in the brackets, when given in g)
    QString remark;              // 去节 (other words in the brackets)
    QString modernDose;          // 9g (the modern dose in the brackets as written: "9g", "18～30g", "3枚", "适量")
    std::optional<double> maxGrams; // the upper end of a gram range (30 for 18～30g); equals grams for one figure
};

// The herbs of a plaintext composition, in the order written. Never throws:
// text it cannot split is kept as a herb name, so that nothing is lost.
std::vector<CompositionItem> parseComposition(const QString &plainText);

// One item as the reader finds it, its texts seen in place: they stay valid
// only while the visitor runs.
struct CompositionItemView
{
    QStringView herb;
    QStringView dose;
    std::optional<double> grams;
    QStringView remark;
    QStringView modernDose;
    std::optional<double> maxGrams;
};

using CompositionItemVisitor = std::function<void(const CompositionItemView &item)>;

// The items parseComposition gives, handed one by one to `visit` without
// copying their texts: for reading many compositions where most texts are
// only looked up.
void forEachCompositionItem(QStringView plainText, const CompositionItemVisitor &visit);
