// SPDX-License-Identifier: MIT
#include "userdata/UserFilePath.h"

#include "platform/data/UserError.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString userFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // An empty or relative answer would put the file in the working folder.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        throw UserError(u"找不到存放用户数据的文件夹，收藏、笔记和设置无法保存。"_s);
    return QDir(folder).filePath(QString::fromUtf16(UserFileName));
}
