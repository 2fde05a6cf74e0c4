// SPDX-License-Identifier: MIT
// Printing through Qt's print dialog, with a preview. Qt Print Support is
// not linked: its code is in the print module (app/PrintModule.h), loaded
// on the first Ctrl+P. Where the module is not found (a Qt without Print
// Support, such as the Windows build's own, builds none) the program
// cannot print and offers the PDF instead.
#pragma once

#include "app/PrintModule.h"

#include <QStringList>

class QWidget;
struct PrintedText;

// Whether the program can print: loads the print module on the first call.
bool printingAvailable();
// Shows the print preview of the text; its print button opens the system's
// print dialog. Does nothing where printing is not available.
void printWithPreview(QWidget *parent, const PrintedText &text);

// Where the print module is looked for, first first: beside the program,
// where the packages install it, and in the build tree.
QStringList printModuleFiles();
// The entry of the first of the files that loads and exports it; null when
// none does.
PrintWithPreviewEntry loadPrintModule(const QStringList &files);
