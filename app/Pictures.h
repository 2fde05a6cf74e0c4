// SPDX-License-Identifier: MIT
// The program's own pictures, read from its resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <initializer_list>

// A PNG picture of the program's resources. It is read as PNG outright: left
// to guess, the reader loads every image format plugin of the system first,
// to ask each whether it reads PNG.
QImage ResourcePicture(const QString &path);

// An icon made of the given PNG pictures, one for each size.
QIcon ResourceIcon(std::initializer_list<QString> paths);
