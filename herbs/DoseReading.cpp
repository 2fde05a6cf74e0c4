// SPDX-License-Identifier: MIT
#include "herbs/DoseReading.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;

namespace {

enum class MeasureKind : std::uint8_t {
    Metric,    // grams by a fixed factor
    Classical, // grams by the conventions below
    Count,     // a number of pieces: no grams
    Other,     // volumes, spoons, lengths, weights without a stated convention: no grams
};

struct Measure
{
    std::u16string_view text; // ASCII letters in lower case; matched in any case
    MeasureKind kind;
    double grams; // for a metric unit
};

// Every measure a dose is written with; the longest that fits is read
// (钱匕, a spoon, before 钱).
// clang-format off
constexpr std::array<Measure, 34> Measures = {{
    {u"g", MeasureKind::Metric, 1},       {u"克", MeasureKind::Metric, 1},
    {u"mg", MeasureKind::Metric, 0.001},  {u"毫克", MeasureKind::Metric, 0.001},
    {u"kg", MeasureKind::Metric, 1000},   {u"千克", MeasureKind::Metric, 1000}, {u"公斤", MeasureKind::Metric, 1000},
    {u"斤", MeasureKind::Classical, 0},   {u"两", MeasureKind::Classical, 0},
    {u"钱", MeasureKind::Classical, 0},   {u"分", MeasureKind::Classical, 0},
    {u"枚", MeasureKind::Count, 0}, {u"个", MeasureKind::Count, 0}, {u"片", MeasureKind::Count, 0},
    {u"粒", MeasureKind::Count, 0}, {u"只", MeasureKind::Count, 0}, {u"条", MeasureKind::Count, 0},
    {u"茎", MeasureKind::Count, 0}, {u"根", MeasureKind::Count, 0}, {u"具", MeasureKind::Count, 0},
    {u"厘", MeasureKind::Other, 0}, {u"铢", MeasureKind::Other, 0}, {u"升", MeasureKind::Other, 0},
    {u"合", MeasureKind::Other, 0}, {u"斗", MeasureKind::Other, 0}, {u"把", MeasureKind::Other, 0},
    {u"撮", MeasureKind::Other, 0}, {u"尺", MeasureKind::Other, 0}, {u"寸", MeasureKind::Other, 0},
    {u"握", MeasureKind::Other, 0}, {u"丸", MeasureKind::Other, 0},
    {u"钱匕", MeasureKind::Other, 0}, {u"方寸匕", MeasureKind::Other, 0}, {u"鸡子大", MeasureKind::Other, 0},
}};
// clang-format on

// The classical weights in grams, each reading with the convention the
// user is shown. These are the only figures used for them; a weight not
// listed here (厘, 铢) is not read as grams.
struct ClassicalReading
{
    char16_t unit;
    double grams;
    std::u16string_view convention;
};
constexpr double LaterLiang = 30; // 后世一两
constexpr double HanLiang = 3;    // 汉制一两, as the teaching books convert it
constexpr double LiangPerJin = 16;
// clang-format off
constexpr std::array<ClassicalReading, 6> ClassicalReadings = {{
    // 钱: the national change of Chinese medicine to metric weights (1979):
    // 1 市两 = 31.25 g (16 两 to the 500 g 市斤), taken in practice as
    // 一两 = 30 g and 一钱 (a tenth of it) = 3 g.
    {u'钱', LaterLiang / 10, u"一钱按3g"},
    // 分: a tenth of that 钱, 0.3 g (the same change).
    {u'分', LaterLiang / 100, u"一分按0.3g"},
    // 两 of the Han formulas (《伤寒论》, 《金匮要略》): the teaching books of
    // 《伤寒论》 read "一两折今约一钱", about 3 g.
    {u'两', HanLiang, u"汉制一两约3g"},
    // 两 of later formulas: ten 钱 of the 1979 change, 30 g.
    {u'两', LaterLiang, u"后世一两约30g"},
    // 斤: 16 两 in either era, each 两 as above.
    {u'斤', LiangPerJin * HanLiang, u"汉制一两约3g"},
    {u'斤', LiangPerJin * LaterLiang, u"后世一两约30g"},
}};
// clang-format on

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The longest measure at `at`, or null.
const Measure *measureAt(std::u16string_view text, std::size_t at)
{
    if (at >= text.size())
        return nullptr;
    const char16_t first = asciiLower(text[at]);
    const Measure *found = nullptr;
    for (const Measure &measure : Measures) {
        if (measure.text.front() != first || text.size() - at < measure.text.size()
            || (found && found->text.size() >= measure.text.size()))
            continue;
        bool holds = true;
        for (std::size_t i = 1; holds && i < measure.text.size(); ++i)
            holds = asciiLower(text[at + i]) == measure.text[i];
        if (holds)
            found = &measure;
    }
    return found;
}

// The compatibility form (NFKC) of a character whose form is known here,
// ASCII letters in lower case: ASCII and the common Han characters stay,
// full-width forms and the ideographic space become ASCII, the dashes stay.
// -1 for any other character.
int simpleForm(char16_t u)
{
    if (u < 0x80 || (u >= 0x4E00 && u <= 0x9FFF) || u == u'—' || u == u'～')
        return asciiLower(u);
    if (u >= 0xFF01 && u <= 0xFF5E)
        return asciiLower(char16_t(u - 0xFEE0));
    if (u == 0x3000)
        return u' ';
    return -1;
}

// A dose's text in its compatibility form (NFKC), ASCII letters in lower
// case; read from the simple forms when every character has one.
using Units = QVarLengthArray<char16_t, 32>;

Units normalForm(QStringView text)
{
    Units units;
    for (const QChar c : text) {
        const int form = simpleForm(c.unicode());
        if (form < 0) {
            units.clear();
            const QString normal = text.toString().normalized(QString::NormalizationForm_KC);
            for (const QChar n : normal) {
                const int simple = simpleForm(n.unicode());
                units.append(simple < 0 ? n.unicode() : char16_t(simple));
            }
            return units;
        }
        units.append(char16_t(form));
    }
    return units;
}

int digitOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    return c < 0x80 ? -1 : QChar(c).digitValue();
}

bool isRangeMark(char16_t c)
{
    return c == u'~' || c == u'～' || c == u'-' || c == u'—' || c == u'至';
}

void skipBlanks(std::u16string_view text, std::size_t &at)
{
    while (at < text.size() && isBlank(QChar(text[at])))
        ++at;
}

struct Figure
{
    double value = 0;
    bool sensible = true; // false: signed, exponent, inf, nan, not finite
    bool arabic = true;   // digits, not a Chinese number
    bool whole = true;    // digits without a point
};

// The value of decimal digits with at most one point, rounded as
// QString::toDouble rounds it: a figure of at most 15 digits is an exact
// whole number divided by an exact power of ten, which one division rounds
// correctly; longer figures are converted by Qt.
double figureValue(std::u16string_view figure)
{
    static constexpr std::array<double, 16> PowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before it
    for (const char16_t c : figure) {
        if (c == u'.') {
            decimals = 0;
            continue;
        }
        whole = whole * 10 + std::uint64_t(digitOf(c));
        ++digits;
        if (decimals >= 0)
            ++decimals;
    }
    if (digits <= 15)
        return double(whole) / PowersOfTen[std::size_t(std::max(decimals, 0))];
    QString ascii;
    for (const char16_t c : figure)
        ascii.append(c == u'.' ? QChar(u'.') : QChar(u'0' + digitOf(c)));
    return ascii.toDouble();
}

// Digits with at most one point followed by a digit (6, 0.5, .5), and an
// exponent (1e+20), which no dose is written with.
std::optional<Figure> readArabic(std::u16string_view text, std::size_t &at)
{
    const std::size_t start = at;
    std::size_t i = at;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && digitOf(text[i]) >= 0)
            ++i;
        return i > from;
    };
    const bool before = digits();
    Figure figure;
    if (i + 1 < text.size() && text[i] == u'.' && digitOf(text[i + 1]) >= 0) {
        ++i;
        digits();
        figure.whole = false;
    } else if (!before) {
        return std::nullopt;
    }
    figure.value = figureValue(text.substr(start, i - start));
    if (i < text.size() && text[i] == u'e') {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        if (exponent < text.size() && digitOf(text[exponent]) >= 0) {
            i = exponent;
            digits();
            figure.sensible = false;
        }
    }
    figure.sensible = figure.sensible && std::isfinite(figure.value);
    at = i;
    return figure;
}

// A figure: a sign, then digits, a Chinese number, inf, infinity or nan.
std::optional<Figure> readFigure(std::u16string_view text, std::size_t &at)
{
    std::size_t i = at;
    const bool signed_ = i < text.size() && (text[i] == u'-' || text[i] == u'+' || text[i] == u'\u2212');
    if (signed_) {
        ++i;
        skipBlanks(text, i);
    }
    std::optional<Figure> figure;
    for (const std::u16string_view word : {u"infinity"sv, u"inf"sv, u"nan"sv}) {
        if (text.substr(i, word.size()) == word) {
            figure = Figure{0, false, true, true};
            i += word.size();
            break;
        }
    }
    if (!figure)
        figure = readArabic(text, i);
    if (!figure) {
        std::size_t end = i;
        while (end < text.size() && isChineseNumeral(QChar(text[end])))
            ++end;
        const std::optional<double> value = chineseNumber(QStringView(text.substr(i, end - i)));
        if (!value)
            return std::nullopt;
        figure = Figure{*value, true, false, false};
        i = end;
    }
    figure->sensible = figure->sensible && !signed_;
    at = i;
    return figure;
}

// How many of the smaller weight make one of the larger where a dose joins
// the two (三斤二两, 一两五钱, 二钱五分, 一两六铢); 0 where no join is read.
// 十六两为斤 and 二十四铢为两 (《汉书·律历志》, data/doses/schemes.txt), ten
// 钱 to the 两 and ten 分 to the 钱 (the 1979 change). 分 under 两 is not
// read: it was a quarter 两 in the Han books and a hundredth later.
double smallerPerLarger(std::u16string_view larger, std::u16string_view smaller)
{
    struct Join
    {
        char16_t larger, smaller;
        double count;
    };
    static constexpr std::array<Join, 4> Joins = {
        {{u'斤', u'两', 16}, {u'两', u'钱', 10}, {u'两', u'铢', 24}, {u'钱', u'分', 10}}};
    if (larger.size() != 1 || smaller.size() != 1)
        return 0;
    for (const Join &join : Joins)
        if (join.larger == larger.front() && join.smaller == smaller.front())
            return join.count;
    return 0;
}

// One amount of a dose: a figure and its measure (三两, 6g, 3枚), a figure
// alone (the 二 of 二至三钱), a measure and a half (钱半, 升半), a figure, a
// measure and a half (二钱半) or a smaller weight (二钱五分, 三斤二两).
struct Amount
{
    Figure figure;
    const Measure *measure = nullptr;
    double more = 0;      // in the measure: 0.5 for 二钱半, 0.5 for 二钱五分
    bool sensible = true; // the figure and any figure of `more`
    double value() const { return figure.value + more; }
};

// 半 or a figure and a smaller weight after the measure; nothing read when
// neither follows.
void readMore(std::u16string_view text, std::size_t &at, Amount &amount)
{
    if (amount.measure->kind == MeasureKind::Metric)
        return;
    if (at < text.size() && text[at] == u'半') {
        amount.more = 0.5;
        ++at;
        return;
    }
    std::size_t i = at;
    const std::optional<Figure> figure = readFigure(text, i);
    const Measure *smaller = figure ? measureAt(text, i) : nullptr;
    const double per = smaller ? smallerPerLarger(amount.measure->text, smaller->text) : 0;
    if (per == 0)
        return;
    amount.more = figure->value / per;
    amount.sensible = amount.sensible && figure->sensible;
    at = i + smaller->text.size();
}

std::optional<Amount> readAmount(std::u16string_view text, std::size_t &at)
{
    Amount amount;
    const Measure *first = measureAt(text, at);
    if (first && first->kind != MeasureKind::Metric && at + first->text.size() < text.size()
        && text[at + first->text.size()] == u'半') {
        amount.figure = Figure{1, true, false, true}; // 钱半, 两半
        amount.measure = first;
        amount.more = 0.5;
        at += first->text.size() + 1;
        return amount;
    }
    const std::optional<Figure> figure = readFigure(text, at);
    if (!figure)
        return std::nullopt;
    amount.figure = *figure;
    amount.sensible = figure->sensible;
    skipBlanks(text, at);
    if ((amount.measure = measureAt(text, at))) {
        at += amount.measure->text.size();
        readMore(text, at, amount);
    }
    return amount;
}

// A dose as its parts: an amount, or two joined by a range mark, the first
// without its measure when it is the second's (二至三钱, 3～6g).
struct DoseParts
{
    Amount low;
    std::optional<Amount> high;
    const Measure *measure() const { return high ? high->measure : low.measure; }
};

std::optional<DoseParts> readParts(std::u16string_view text)
{
    std::size_t at = 0;
    const std::optional<Amount> low = readAmount(text, at);
    if (!low)
        return std::nullopt;
    DoseParts parts{*low, std::nullopt};
    skipBlanks(text, at);
    if (at < text.size() && isRangeMark(text[at])) {
        skipBlanks(text, ++at);
        parts.high = readAmount(text, at);
        if (!parts.high || !parts.high->measure || (low->measure && low->measure != parts.high->measure))
            return std::nullopt;
        skipBlanks(text, at);
    }
    if (at != text.size())
        return std::nullopt;
    return parts;
}

std::optional<DoseParts> readParts(QStringView text)
{
    const Units units = normalForm(text);
    return readParts(std::u16string_view(units.constData(), std::size_t(units.size())));
}

// The readings in grams of a sensible amount, none when it is not one.
std::vector<DoseGrams> gramsOf(const DoseParts &parts)
{
    const double amount = parts.low.value();
    const Measure *measure = parts.low.measure;
    std::vector<DoseGrams> grams;
    if (!measure) {
        grams.push_back({amount, {}});
    } else if (measure->kind == MeasureKind::Metric) {
        grams.push_back({amount * measure->grams, {}});
    } else if (measure->kind == MeasureKind::Classical) {
        for (const ClassicalReading &reading : ClassicalReadings)
            if (reading.unit == measure->text.front())
                grams.push_back({amount * reading.grams,
                                 QString::fromUtf16(reading.convention.data(), qsizetype(reading.convention.size()))});
    }
    const bool sensible = std::all_of(grams.begin(), grams.end(), [](const DoseGrams &one) {
        return std::isfinite(one.grams) && one.grams > 0 && one.grams <= MaxDoseGrams;
    });
    if (!sensible)
        grams.clear();
    return grams;
}

QString gramText(double grams)
{
    return QString::number(grams) + u'g';
}

// A whole number of grams, 9g or 30g, as most modern doses of the catalogue
// are written; nullopt for any other text.
std::optional<double> wholeGrams(QStringView text)
{
    if (text.size() < 2 || text.size() > 16 || text.back() != u'g')
        return std::nullopt;
    std::uint64_t whole = 0;
    for (const QChar c : text.chopped(1)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        whole = whole * 10 + std::uint64_t(c.unicode() - u'0');
    }
    return double(whole);
}

} // namespace

std::optional<DoseReading> readDose(QStringView text)
{
    const QStringView written = text.trimmed();
    const std::optional<DoseParts> parts = readParts(written);
    if (!parts)
        return std::nullopt;
    // A Chinese number alone, or before a measure that is no weight, is part
    // of a name, not a dose: 三七, 百合 are herbs.
    const Measure *measure = parts->measure();
    const bool weight = measure && (measure->kind == MeasureKind::Metric || measure->kind == MeasureKind::Classical);
    if (!parts->low.figure.arabic && !weight)
        return std::nullopt;
    DoseReading dose{written.toString(), {}};
    if (!parts->high && parts->low.sensible)
        dose.grams = gramsOf(*parts);
    return dose;
}

QString describeDose(const DoseReading &dose)
{
    if (!dose.understood())
        return dose.written + u"：剂量无法识别"_s;
    const DoseGrams &first = dose.grams.front();
    if (dose.grams.size() == 1 && first.convention.isEmpty()) {
        const QString plain = gramText(first.grams);
        if (dose.written == plain || dose.written == QString::number(first.grams))
            return plain;
        return dose.written + u'：' + plain;
    }
    QStringList readings;
    for (const DoseGrams &one : dose.grams)
        readings.append(one.convention.isEmpty() ? gramText(one.grams)
                                                 : u"%1（%2）"_s.arg(gramText(one.grams), one.convention));
    return dose.written + u'：' + readings.join(u'或');
}

std::optional<GramRange> readGramRange(QStringView text)
{
    if (const std::optional<double> grams = wholeGrams(text))
        return GramRange{*grams, *grams};
    const std::optional<DoseParts> parts = readParts(text.trimmed());
    if (!parts || !parts->measure() || parts->measure()->kind != MeasureKind::Metric)
        return std::nullopt;
    const auto usable = [](const Amount &amount) { return amount.figure.arabic && amount.sensible; };
    if (!usable(parts->low) || (parts->high && !usable(*parts->high)))
        return std::nullopt;
    const double scale = parts->measure()->grams;
    const double low = parts->low.value();
    GramRange range{low * scale, (parts->high ? parts->high->value() : low) * scale};
    if (!std::isfinite(range.low) || !std::isfinite(range.high))
        return std::nullopt;
    return range;
}

bool isCountDose(QStringView text)
{
    const std::optional<DoseParts> parts = readParts(text.trimmed());
    if (!parts || !parts->measure() || parts->measure()->kind != MeasureKind::Count)
        return false;
    const auto usable = [](const Amount &amount) {
        return amount.figure.arabic && amount.sensible && amount.figure.whole && amount.more == 0;
    };
    return usable(parts->low) && (!parts->high || usable(*parts->high));
}

std::optional<ClassicalDose> readClassicalDose(QStringView text)
{
    const std::optional<DoseParts> parts = readParts(text.trimmed());
    if (!parts || !parts->measure())
        return std::nullopt;
    const Amount &low = parts->low;
    const Amount &high = parts->high ? *parts->high : low;
    const double min = low.value(), max = high.value();
    if (!low.sensible || !high.sensible || !(min > 0) || min > max || !std::isfinite(max))
        return std::nullopt;
    const std::u16string_view unit = parts->measure()->text;
    return ClassicalDose{min, max, QString::fromUtf16(unit.data(), qsizetype(unit.size()))};
}

qsizetype measureLengthAt(QStringView text)
{
    const Measure *measure = measureAt(std::u16string_view(text.utf16(), std::size_t(text.size())), 0);
    return measure ? qsizetype(measure->text.size()) : 0;
}

// The form is [D]千 [D]百 零 [D|廿]十 D, each part optional: each mark occurs
// in one part only, so a digit belongs to the part whose mark follows it,
// or ends the number.
std::optional<double> chineseNumber(QStringView run)
{
    if (run == u"半")
        return 0.5;
    const qsizetype n = run.size();
    qsizetype i = 0;
    double value = 0;
    const auto part = [&](char16_t mark, int scale, bool twenty) {
        if (i < n && run[i] == mark) {
            value += scale;
            ++i;
        } else if (i + 1 < n && run[i + 1] == mark && (chineseDigit(run[i]) > 0 || (twenty && run[i] == u'廿'))) {
            value += run[i] == u'廿' ? 20 : chineseDigit(run[i]) * scale;
            i += 2;
        }
    };
    part(u'千', 1000, false);
    part(u'百', 100, false);
    if (i < n && run[i] == u'零')
        ++i;
    part(u'十', 10, true);
    if (i < n && chineseDigit(run[i]) > 0)
        value += chineseDigit(run[i++]);
    if (n == 0 || i != n)
        return std::nullopt;
    return value;
}
