// SPDX-License-Identifier: MIT
#include "app/Pictures.h"

#include <QImageReader>
#include <QPixmap>

QImage ResourcePicture(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon ResourceIcon(std::initializer_list<QString> paths)
{
    QIcon icon;
    for (const QString &path : paths)
        icon.addPixmap(QPixmap::fromImage(ResourcePicture(path)));
    return icon;
}
