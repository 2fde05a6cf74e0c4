// SPDX-License-Identifier: MIT
#include "GbkText.h"

#include "SystemGbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

std::optional<QByteArray> toGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return systemToGbk(text);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString fromGbk(const std::string &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return systemFromGbk(bytes);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
