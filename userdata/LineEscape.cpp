// SPDX-License-Identifier: MIT
#include "userdata/LineEscape.h"

using namespace Qt::StringLiterals;

namespace {

QString hexEscape(QChar c)
{
    return u"\\u"_s + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
}

// A blank at either end would be dropped with the line's own blanks.
QString escaped(QChar c, bool atEnd)
{
    switch (c.unicode()) {
    case u'\\': return u"\\\\"_s;
    case u'\n': return u"\\n"_s;
    case u'\t': return u"\\t"_s;
    case u'\r': return u"\\r"_s;
    case u' ': return atEnd ? u"\\s"_s : u" "_s;
    default: break;
    }
    if (c.category() == QChar::Other_Control || (atEnd && c.isSpace()))
        return hexEscape(c);
    return QString(c);
}

// The character written as four hex digits at `at`, or nothing.
std::optional<QChar> hexCharacter(const QString &value, qsizetype at)
{
    if (at + 4 > value.size())
        return std::nullopt;
    char16_t code = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = QStringView(u"0123456789ABCDEF").indexOf(value[i].toUpper());
        if (digit < 0)
            return std::nullopt;
        code = char16_t(code * 16 + digit);
    }
    return QChar(code);
}

QString escapeFault(QChar kind)
{
    if (kind == u'u')
        return u"“\\u”后应有四位十六进制数字"_s;
    if (kind.isNull())
        return u"行末的“\\”后缺少转义字符（反斜杠本身应写作“\\\\”）"_s;
    return u"无效的转义“\\%1”（反斜杠本身应写作“\\\\”）"_s.arg(kind);
}

} // namespace

QString escapeLine(const QString &text)
{
    QString value;
    value.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i)
        value += escaped(text[i], i == 0 || i == text.size() - 1);
    return value;
}

std::optional<QString> unescapeLine(const QString &value, QString &fault)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            text += value[i];
            continue;
        }
        const QChar kind = i + 1 < value.size() ? value[i + 1] : QChar();
        std::optional<QChar> hex;
        switch (kind.unicode()) {
        case u'\\': text += u'\\'; break;
        case u'n': text += u'\n'; break;
        case u't': text += u'\t'; break;
        case u'r': text += u'\r'; break;
        case u's': text += u' '; break;
        case u'u':
            if ((hex = hexCharacter(value, i + 2)))
                break;
            [[fallthrough]];
        default: fault = escapeFault(kind); return std::nullopt;
        }
        if (hex) {
            text += *hex;
            i += 4;
        }
        ++i;
    }
    return text;
}
