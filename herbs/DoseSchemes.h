// SPDX-License-Identifier: MIT
// The published conversions of classical doses into grams (data/doses/,
// described in data/README.md): each scheme with the gram value of 斤, 两,
// 钱, 分 and 铢 and the ml of 升 and 合 for the eras it applies to; the
// measures of what is not weighed (半夏一升, 枳实一枚, 方寸匕), several
// per herb where the published tables disagree; and the era of every
// source book of the catalogue. A value no copy settled is 未核, and a dose
// resting on it is shown as having no sourced value, never converted.
//
// Read once and never changed afterwards, so the shipped tables may be used
// from any thread; nothing here uses QRegularExpression.
#pragma once

#include "herbs/DoseReading.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

class HerbTable;

// One unit's value under a scheme: grams (斤 两 钱 分 铢) or ml (升 合);
// empty when 未核.
using DoseUnitValue = std::optional<double>;

struct DoseScheme
{
    QString name;                        // 方案
    QString author;                      // 作者
    QString year;                        // 年份, or 未核
    QString work;                        // 出版: the work it is published in
    QStringList eras;                    // 时代 it applies to; empty for the catalogue's own grams
    bool fromComposition = false;        // 取值: 组成所注克数 — the grams the composition gives
    bool usesMeasured = false;           // 实测计量: 用 — measured gram weights of counts and volumes apply
    QHash<QString, DoseUnitValue> units; // 斤 两 钱 分 铢 升 合
    QString source;                      // 依据
    QString note;                        // 附注
    QString file;
    int line = 0;
};

struct DoseMeasure
{
    QString name;      // 计量: 枳实一枚（李可表）
    QString herb;      // 药名; empty for a measure of any herb (方寸匕, 钱匕)
    QStringList units; // 单位: 枚、个 / 升 / 方寸匕 / 钱匕 / 鸡子大
    double per = 1;    // 每: how many units the value is for
    // 值: grams measured today, or an amount in a classical weight unit
    // converted by the scheme's value of that unit; empty when 未核.
    std::optional<std::pair<double, double>> value; // smallest, largest
    QString valueUnit;                              // "g", or 斤 两 钱 分 铢
    QStringList eras;
    QString work;   // 出自
    QString source; // 依据
    QString note;
    QString file;
    int line = 0;
};

struct BookEra
{
    QString book; // 书名 as the catalogue's 出处 writes it: 《伤寒论》
    QString era;  // empty when 未核
    QString source;
    QString note;
    QString file;
    int line = 0;
};

// A dose in grams under one reading, with what it rests on (shown to the user).
struct ConvertedDose
{
    double minGrams = 0;
    double maxGrams = 0;
    QString basis; // "按柯雪帆 一两≈15.625g", "按枳实一枚（李可表）14.4g"
};

struct DoseConversion
{
    // Why a dose was not converted.
    enum class Gap {
        None,
        NotRead,          // the dose is no figure and unit (适量, 二分或三分)
        NoCatalogueGrams, // the catalogue's own grams, where the composition gives none (3枚)
        EraUnverified,    // the era of the formula's book is 未核 or not listed
        OtherEra,         // the scheme is for other eras than the book's
        NoValue,          // the unit (or the herb's measure) has no sourced value under the scheme
    };
    std::vector<ConvertedDose> readings; // one per measure or scheme reading; empty when not converted
    Gap gap = Gap::None;
    QString missing; // why it was not converted (shown to the user)
    bool converted() const { return !readings.empty(); }
};

class DoseTables
{
public:
    // Parses and checks data/doses texts (text, file name) against a herb
    // table, which must outlive the tables. Throws SourceError naming file and
    // line: a unit value that is not a positive figure, an era not in the
    // eras list, a measure naming a herb not in the table, a scheme or
    // measure with a sourced value but no 依据.
    static DoseTables fromSources(const QList<std::pair<QString, QString>> &textsAndFiles, const HerbTable &herbs);
    // Every *.txt file of a folder, in name order.
    static DoseTables fromPath(const QString &path, const HerbTable &herbs);
    // The embedded tables, read against HerbTable::shipped(), once (thread-safe).
    static const DoseTables &shipped();

    const std::vector<DoseScheme> &schemes() const { return m_schemes; }
    const std::vector<DoseMeasure> &measures() const { return m_measures; }
    const std::vector<BookEra> &books() const { return m_books; }
    const QStringList &eras() const { return m_eras; }

    const DoseScheme *scheme(const QString &name) const;
    // The book record of a catalogue 出处; null when the book is not listed.
    const BookEra *book(const QString &source) const;

    // A classical dose as written (三两, 半升, 十二枚) of a herb as the
    // composition names it, in a book of `era`, under `scheme`, in grams per
    // 剂; `catalogueGrams` is the composition's own gram figure.
    DoseConversion convert(QStringView written, const QString &herb, const QString &era, const DoseScheme &scheme,
                           std::optional<double> catalogueGrams = {}) const;

private:
    DoseConversion convertWeight(const ClassicalDose &dose, const DoseScheme &scheme) const;
    DoseConversion convertMeasured(const ClassicalDose &dose, const QString &herb, const QString &era,
                                   const DoseScheme &scheme) const;
    bool measureCovers(const DoseMeasure &measure, const QString &herb) const;

    const HerbTable *m_herbs = nullptr;
    std::vector<DoseScheme> m_schemes;
    std::vector<DoseMeasure> m_measures;
    std::vector<BookEra> m_books;
    QStringList m_eras;
};
