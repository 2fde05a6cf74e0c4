// SPDX-License-Identifier: MIT
// Doses as written, read in one place for the whole program: what the user
// types in the query box (细辛 6g, 附子 30 克, 细辛 一钱, 麻黄三两), the modern
// doses in a composition's brackets (9g, 18～30g, 1.5kg, 3枚) and the herb
// table's 用量 (3～9g). Figures in any script (６, ٦), metric units in any
// case and script (g, G, ｇ, 克, mg, 毫克, kg, 千克, 公斤, ㎏), blanks between;
// the classical weights 斤, 两, 钱 and 分 at a stated convention, with both
// readings where the era decides; and the figure and unit of a classical
// dose as written (三两, 半升, 一两半, 钱半, 二钱五分, 三斤二两, 一两六铢,
// 二至三钱), which the published conversions (DoseSchemes.h) turn into grams.
// The herb index's loader reads compositions through here on a thread of its
// own: nothing here uses QRegularExpression.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// One reading of a dose in grams, and the convention it rests on.
struct DoseGrams
{
    double grams = 0;
    QString convention; // empty for a metric figure; else how a classical unit was read: "一钱按3g",
                        // "汉制一两约3g" / "后世一两约30g" (text shown to the user)
};

// A dose as written ("6", "6g", "6 g", "0.1 kg", "30克", "6Mg", "６ｇ", "一钱", "三两", "1斤").
struct DoseReading
{
    QString written;              // as written, trimmed
    std::vector<DoseGrams> grams; // one reading per convention; EMPTY when not understood
    bool understood() const { return !grams.empty(); }
};

// The largest dose of one herb taken as a figure: beyond it a dose is no
// sensible figure (a slip of the unit: 1e3kg, 6千克).
inline constexpr double MaxDoseGrams = 1000;

// Reads a whole text as a dose; nullopt when the text is not a dose at all (no figure, no unit);
// a DoseReading with empty grams when it looks like a dose but is no sensible figure
// (inf, nan, 1e+20g, 0g, negative, beyond 1000 g, a range, a count such as 3枚, a weight
// without a stated convention such as 三厘).
// A figure without a unit is in grams ("6"); a Chinese number needs its unit ("一钱", not "一").
// A figure may start with its point (".5g" is 0.5 g) but not end with it ("9.g" is no dose).
std::optional<DoseReading> readDose(QStringView text);

// How a dose was read, for the user: "6g", "0.1 kg：100g", "一钱：3g（一钱按3g）",
// "三两：9g（汉制一两约3g）或90g（后世一两约30g）", "infg：剂量无法识别".
QString describeDose(const DoseReading &dose);

// A metric figure or range as a composition's brackets and the herb table
// write it: a figure, optionally a dash (～ ~ - － —) or 至 and a second
// figure, then g, 克, mg, 毫克, kg, 千克 or 公斤 for both; blanks between.
// Figures of any size (1.5kg is a batch); nullopt for any other text.
struct GramRange
{
    double low = 0;
    double high = 0; // equals low for one figure
};
std::optional<GramRange> readGramRange(QStringView text);

// A classical dose read into a figure and a unit: 三两 → 3 两, 半升 → 0.5 升,
// 一两半 → 1.5 两, 钱半 → 1.5 钱, 二钱五分 → 2.5 钱, 三斤二两 → 3.125 斤,
// 一两六铢 → 1.25 两, 五分至七分 and 五至七分 → 5～7 分. A smaller weight joins
// a larger one as 十六两为斤, 二十四铢为两, 十钱为两, 十分为钱; 分 under 两
// (一两一分) is not read, since its value changed between the eras.
struct ClassicalDose
{
    double min = 0;
    double max = 0;
    QString unit; // the measure as written: 两, 升, 枚, 方寸匕; g for a metric one
};
// nullopt when the text is not one amount (or a range of two) of one
// measure, or no sensible figure: 二分或三分, 适量, 两, 0两, 三两至二两.
std::optional<ClassicalDose> readClassicalDose(QStringView text);

// Whether the text is a modern count: a whole figure or two joined by ～ or ~,
// then 枚, 个, 片, 粒, 只, 条, 茎, 根 or 具 (3枚, ３～５枚, 3~5茎).
bool isCountDose(QStringView text);

// The length of the measure of a dose at the start of the text, or 0: metric
// units, the classical weights and the other measures classical doses use
// (方寸匕, 钱匕, 升, 合, 枚, 片 …).
qsizetype measureLengthAt(QStringView text);

// The pieces of Chinese numbers, for the classical doses of a composition
// (inline: the herb index asks them of every composition).
// The value of a Chinese digit 一 to 九, or 0.
inline int chineseDigit(QChar c)
{
    switch (c.unicode()) {
    case u'一': return 1;
    case u'二': return 2;
    case u'三': return 3;
    case u'四': return 4;
    case u'五': return 5;
    case u'六': return 6;
    case u'七': return 7;
    case u'八': return 8;
    case u'九': return 9;
    default: return 0;
    }
}

// Whether the character may be part of a Chinese number: the digits, 十, 百,
// 千, 零, 〇, 廿, 半.
inline bool isChineseNumeral(QChar c)
{
    switch (c.unicode()) {
    case u'十':
    case u'百':
    case u'千':
    case u'零':
    case u'〇':
    case u'廿':
    case u'半': return true;
    default: return chineseDigit(c) > 0;
    }
}

// The value of a whole run as a Chinese number as doses write it: 三, 十二,
// 二十一, 三百零五, 一千二百, 廿十, 半 (0.5); nullopt otherwise.
std::optional<double> chineseNumber(QStringView run);

// Whitespace as QChar::isSpace has it, without its table for the Han
// characters that make up most of the texts read.
inline bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0xA0)
        return u == u' ' || (u >= u'\t' && u <= u'\r') || u == 0x85 || u == 0xA0;
    return u >= 0x1680 && u <= 0x3000 && c.isSpace();
}
