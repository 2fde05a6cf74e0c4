// SPDX-License-Identifier: MIT
// No QRegularExpression here: the shipped tables may be used on the herb
// index loader's thread.
#include "herbs/DoseSchemes.h"

#include "catalogue/FieldRecords.h"
#include "herbs/HerbTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

static void initDoseResources()
{
    Q_INIT_RESOURCE(doses);
}

namespace {

const QString Unverified = u"未核"_s;
const QString SchemeStart = u"方案"_s;
const QString MeasureStart = u"计量"_s;
const QString EraStart = u"时代"_s;
const QString BookStart = u"书名"_s;
const QStringList WeightUnits = {u"斤"_s, u"两"_s, u"钱"_s, u"分"_s, u"铢"_s};
const QStringList VolumeUnits = {u"升"_s, u"合"_s};

const QList<FieldRecordKind> &doseKinds()
{
    static const QList<FieldRecordKind> kinds{
        {SchemeStart,
         {u"方案"_s, u"作者"_s, u"年份"_s, u"出版"_s, u"时代"_s, u"取值"_s, u"实测计量"_s, u"斤"_s, u"两"_s, u"钱"_s,
          u"分"_s, u"铢"_s, u"升"_s, u"合"_s, u"依据"_s, u"附注"_s}},
        {MeasureStart, {u"计量"_s, u"药名"_s, u"单位"_s, u"每"_s, u"值"_s, u"时代"_s, u"出自"_s, u"依据"_s, u"附注"_s}},
        {EraStart, {u"时代"_s, u"附注"_s}},
        {BookStart, {u"书名"_s, u"时代"_s, u"依据"_s, u"附注"_s}}};
    return kinds;
}

[[noreturn]] void fail(const FieldRecord &record, const QString &key, const QString &message)
{
    throw SourceError(u"%1: %2“%3”：%4"_s.arg(sourcePlace(record.file, record.lineOf(key)), record.kind(),
                                              *record.value(record.kind()), message));
}

// A positive figure ("15.625"), or nullopt.
std::optional<double> positiveFigure(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value > 0) || value > 1e6 || text.startsWith(u'+'))
        return std::nullopt;
    return value;
}

// A figure with its unit suffix ("250g", "200ml"); nullopt for 未核.
DoseUnitValue unitValue(const FieldRecord &record, const QString &key, const QString &suffix)
{
    const QString text = record.text(key);
    if (text == Unverified)
        return std::nullopt;
    if (text.endsWith(suffix))
        if (const std::optional<double> value = positiveFigure(QStringView(text).chopped(suffix.size())))
            return value;
    fail(record, key, u"%1“%2”不可识别：应为正数加“%3”，或“未核”"_s.arg(key, text, suffix));
}

void checkEras(const FieldRecord &record, const QStringList &eras, const QStringList &known)
{
    for (const QString &era : eras)
        if (!known.contains(era))
            fail(record, EraStart, u"时代“%1”不在时代表中"_s.arg(era));
}

DoseScheme readScheme(const FieldRecord &record, const QStringList &eras)
{
    DoseScheme scheme;
    scheme.file = record.file;
    scheme.line = record.line;
    scheme.name = record.text(SchemeStart);
    scheme.author = record.text(u"作者"_s);
    scheme.year = record.text(u"年份"_s);
    scheme.work = record.text(u"出版"_s);
    scheme.source = record.text(u"依据"_s);
    scheme.note = record.text(u"附注"_s);
    scheme.eras = listValue(record.text(EraStart));
    checkEras(record, scheme.eras, eras);
    if (const QString *basis = record.value(u"取值"_s)) {
        if (*basis != u"组成所注克数"_s)
            fail(record, u"取值"_s, u"取值只可为“组成所注克数”"_s);
        scheme.fromComposition = true;
    } else if (scheme.eras.isEmpty()) {
        fail(record, EraStart, u"须写明适用的“时代”"_s);
    }
    const QString measured = record.text(u"实测计量"_s);
    if (!measured.isEmpty() && measured != u"用"_s && measured != u"不用"_s)
        fail(record, u"实测计量"_s, u"实测计量只可为“用”或“不用”"_s);
    scheme.usesMeasured = measured == u"用"_s;
    bool sourced = scheme.fromComposition;
    for (const QString &unit : WeightUnits + VolumeUnits) {
        if (!record.value(unit))
            continue;
        const DoseUnitValue value = unitValue(record, unit, WeightUnits.contains(unit) ? u"g"_s : u"ml"_s);
        sourced = sourced || value.has_value();
        scheme.units.insert(unit, value);
    }
    if (sourced && scheme.source.isEmpty())
        fail(record, SchemeStart, u"有值之方案须写明“依据”"_s);
    return scheme;
}

// 值: "130g", "20～30g", "0.5两", or 未核.
void readMeasureValue(const FieldRecord &record, DoseMeasure &measure)
{
    const QString text = record.text(u"值"_s);
    if (text == Unverified)
        return;
    for (const QString &unit : QStringList{u"g"_s} + WeightUnits) {
        if (!text.endsWith(unit))
            continue;
        const QStringView figures = QStringView(text).chopped(unit.size());
        const qsizetype joint = figures.indexOf(u'～');
        const std::optional<double> low = positiveFigure(joint < 0 ? figures : figures.left(joint));
        const std::optional<double> high = joint < 0 ? low : positiveFigure(figures.mid(joint + 1));
        if (low && high && *low <= *high) {
            measure.value = std::pair(*low, *high);
            measure.valueUnit = unit;
            return;
        }
    }
    fail(record, u"值"_s, u"值“%1”不可识别：应如“14.4g”“1～2.74g”“0.5两”，或“未核”"_s.arg(text));
}

DoseMeasure readMeasure(const FieldRecord &record, const QStringList &eras, const HerbTable &herbs)
{
    DoseMeasure measure;
    measure.file = record.file;
    measure.line = record.line;
    measure.name = record.text(MeasureStart);
    measure.herb = record.text(u"药名"_s);
    if (!measure.herb.isEmpty() && herbs.resolve(measure.herb) < 0)
        fail(record, u"药名"_s, u"药名“%1”不在药物表中"_s.arg(measure.herb));
    measure.units = listValue(record.text(u"单位"_s));
    if (measure.units.isEmpty())
        fail(record, MeasureStart, u"须写明“单位”"_s);
    if (const QString *per = record.value(u"每"_s)) {
        const std::optional<double> value = positiveFigure(*per);
        if (!value)
            fail(record, u"每"_s, u"每“%1”应为正数"_s.arg(*per));
        measure.per = *value;
    }
    readMeasureValue(record, measure);
    measure.eras = listValue(record.text(EraStart));
    if (measure.eras.isEmpty())
        fail(record, MeasureStart, u"须写明适用的“时代”"_s);
    checkEras(record, measure.eras, eras);
    measure.work = record.text(u"出自"_s);
    measure.source = record.text(u"依据"_s);
    measure.note = record.text(u"附注"_s);
    if (measure.value && measure.source.isEmpty())
        fail(record, MeasureStart, u"有值之计量须写明“依据”"_s);
    return measure;
}

BookEra readBook(const FieldRecord &record, const QStringList &eras)
{
    BookEra book{record.text(BookStart), record.text(EraStart), record.text(u"依据"_s),
                 record.text(u"附注"_s), record.file,           record.line};
    if (book.era.isEmpty())
        fail(record, BookStart, u"须写明“时代”（或“未核”）"_s);
    if (book.era == Unverified)
        book.era.clear();
    else
        checkEras(record, {book.era}, eras);
    if (!book.era.isEmpty() && book.source.isEmpty())
        fail(record, BookStart, u"已核之时代须写明“依据”"_s);
    return book;
}

} // namespace

DoseTables DoseTables::fromSources(const QList<std::pair<QString, QString>> &textsAndFiles, const HerbTable &herbs)
{
    QList<FieldRecord> records;
    for (const auto &[text, fileName] : textsAndFiles)
        records += parseFieldRecords(text, fileName, doseKinds());
    DoseTables tables;
    tables.m_herbs = &herbs;
    // The eras first: schemes, measures and books may name them in any file.
    for (const FieldRecord &record : std::as_const(records))
        if (record.kind() == EraStart) {
            const QString era = record.text(EraStart);
            if (era.isEmpty() || era == Unverified || tables.m_eras.contains(era))
                fail(record, EraStart, u"时代名为空、为“未核”或重复"_s);
            tables.m_eras.append(era);
        }
    for (const FieldRecord &record : std::as_const(records)) {
        if (record.kind() == SchemeStart)
            tables.m_schemes.push_back(readScheme(record, tables.m_eras));
        else if (record.kind() == MeasureStart)
            tables.m_measures.push_back(readMeasure(record, tables.m_eras, herbs));
        else if (record.kind() == BookStart)
            tables.m_books.push_back(readBook(record, tables.m_eras));
    }
    return tables;
}

DoseTables DoseTables::fromPath(const QString &path, const HerbTable &herbs)
{
    QList<std::pair<QString, QString>> sources;
    for (const QString &fileName : sourceFiles(path))
        sources.append({readSourceText(fileName), fileName});
    return fromSources(sources, herbs);
}

const DoseTables &DoseTables::shipped()
{
    static const DoseTables tables = [] {
        initDoseResources();
        return fromPath(u":/doses"_s, HerbTable::shipped());
    }();
    return tables;
}

const DoseScheme *DoseTables::scheme(const QString &name) const
{
    const auto found =
        std::find_if(m_schemes.begin(), m_schemes.end(), [&](const DoseScheme &s) { return s.name == name; });
    return found == m_schemes.end() ? nullptr : &*found;
}

const BookEra *DoseTables::book(const QString &source) const
{
    const auto found = std::find_if(m_books.begin(), m_books.end(), [&](const BookEra &b) { return b.book == source; });
    return found == m_books.end() ? nullptr : &*found;
}
