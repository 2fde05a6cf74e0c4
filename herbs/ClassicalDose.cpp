// SPDX-License-Identifier: MIT
// The reading of a classical dose (三两, 半升, 一两半, 钱半, 二钱五分) into a
// figure and a unit. No QRegularExpression: the shipped tables may be used on
// the herb index loader's thread.
// TODO: use DoseReading (herbs/DoseReading.h) for the figure once it reads
// classical doses into a figure and a unit.
#include "herbs/DoseSchemes.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

int digitValue(QChar c)
{
    static const QString Digits = u"〇一二三四五六七八九"_s;
    if (c == u'零')
        return 0;
    return int(Digits.indexOf(c));
}

// A Chinese or ASCII figure at the start of `text` (十二, 三十, 百, 半, 1.5),
// advancing `at`; nullopt when there is none.
std::optional<double> readFigure(QStringView text, qsizetype &at)
{
    const qsizetype start = at;
    double ascii = 0;
    bool isAscii = false;
    QString asciiText;
    while (at < text.size() && (text[at].isDigit() || text[at] == u'.') && text[at].unicode() < 128) {
        asciiText += text[at++];
        isAscii = true;
    }
    if (isAscii) {
        bool ok = false;
        ascii = asciiText.toDouble(&ok);
        return ok ? std::optional<double>(ascii) : std::nullopt;
    }
    if (at < text.size() && text[at] == u'半') {
        ++at;
        return 0.5;
    }
    double total = 0;
    int pending = -1;
    while (at < text.size()) {
        const QChar c = text[at];
        if (const int digit = digitValue(c); digit >= 0) {
            pending = digit;
        } else if (c == u'十' || c == u'百') {
            const int scale = c == u'十' ? 10 : 100;
            total += (pending < 0 ? 1 : pending) * scale;
            pending = -1;
        } else {
            break;
        }
        ++at;
    }
    if (at == start)
        return std::nullopt;
    return total + (pending < 0 ? 0 : pending);
}

// Units, longest first.
const std::array<QStringView, 12> &knownUnits()
{
    static const std::array<QStringView, 12> units = {u"方寸匕", u"钱匕", u"鸡子大", u"斤", u"两", u"钱",
                                                      u"分",     u"铢",   u"升",     u"合", u"枚", u"个"};
    return units;
}

// The unit at `at`: a known one, or any single character after a figure
// (把, 片, 尺), which has no value in the tables and so is never converted.
QString readUnit(QStringView text, qsizetype &at)
{
    for (const QStringView unit : knownUnits())
        if (text.mid(at).startsWith(unit)) {
            at += unit.size();
            return unit.toString();
        }
    if (at < text.size() && text[at].isLetter() && digitValue(text[at]) < 0) {
        return QString(text[at++]);
    }
    return {};
}

// How many of `smaller` make one `larger`, where a dose joins them (三斤二两,
// 一两四钱, 二钱五分, 一两六铢); 0 where the join is not read.
double subunitRatio(const QString &larger, const QString &smaller)
{
    if (larger == u"斤"_s && smaller == u"两"_s)
        return 16;
    if (larger == u"两"_s && smaller == u"钱"_s)
        return 10;
    if (larger == u"两"_s && smaller == u"铢"_s)
        return 24;
    if (larger == u"钱"_s && smaller == u"分"_s)
        return 10;
    return 0;
}

// One amount: 三两, 一两半, 钱半, 二钱五分.
std::optional<ClassicalDose> readAmount(QStringView text)
{
    qsizetype at = 0;
    const std::optional<double> figure = readFigure(text, at);
    const QString unit = readUnit(text, at);
    if (unit.isEmpty())
        return std::nullopt;
    double value = figure.value_or(1);
    if (at < text.size() && text[at] == u'半') {
        value += 0.5;
        ++at;
    } else if (at < text.size()) {
        if (!figure)
            return std::nullopt;
        const std::optional<double> part = readFigure(text, at);
        const QString subunit = part ? readUnit(text, at) : QString();
        const double ratio = subunitRatio(unit, subunit);
        if (!part || ratio == 0)
            return std::nullopt;
        value += *part / ratio;
    } else if (!figure) {
        return std::nullopt;
    }
    if (at != text.size() || value <= 0)
        return std::nullopt;
    return ClassicalDose{value, value, unit};
}

} // namespace

std::optional<ClassicalDose> readClassicalDose(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.contains(u'或'))
        return std::nullopt;
    for (const QChar joint : {QChar(u'至'), QChar(u'～'), QChar(u'~')}) {
        const qsizetype at = text.indexOf(joint);
        if (at < 0)
            continue;
        std::optional<ClassicalDose> high = readAmount(text.mid(at + 1));
        std::optional<ClassicalDose> low = readAmount(text.left(at));
        if (high && !low) { // 五至七分: the unit written once
            low = readAmount(QString(text.left(at).toString() + high->unit));
        }
        if (!low || !high || low->unit != high->unit || low->min > high->max)
            return std::nullopt;
        return ClassicalDose{low->min, high->max, low->unit};
    }
    return readAmount(text);
}
