// SPDX-License-Identifier: MIT
// Where the user's file lives: the per-user data folder of the program
// (QStandardPaths::AppLocalDataLocation: $XDG_DATA_HOME/chengxin-bencao,
// ~/.local/share/chengxin-bencao by default, on Linux;
// %LOCALAPPDATA%\chengxin-bencao on Windows), never the working folder.
#pragma once

#include <QString>

// The file's name within that folder.
inline constexpr char16_t UserFileName[] = u"userdata.sqlite";

// Throws UserError when the system names no such folder.
QString userFilePath();
