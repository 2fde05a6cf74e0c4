#include "platform/Memo.h"

using namespace Qt::StringLiterals;

QString TMemo::Text() const
{
    return toPlainText().replace(u'\n', u"\r\n"_s);
}

void TMemo::SetText(const QString &text)
{
    setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}
