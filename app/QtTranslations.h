// SPDX-License-Identifier: MIT
// Qt's own texts in Chinese: the edit boxes' context menus, standard
// buttons, Qt's dialogs. The program's designed texts are its own and stay
// as written.
#pragma once

class QCoreApplication;

// Loads Qt's Chinese translations (qtbase_zh_CN.qm) from Qt's translations
// folder: Debian's qt6-translations-l10n, or the folder the Windows
// installer ships beside the program. False when they are not installed;
// Qt's texts then stay English.
bool installQtTranslations(QCoreApplication &app);
