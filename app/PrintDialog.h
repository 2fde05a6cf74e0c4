// SPDX-License-Identifier: MIT
// Printing through Qt's print dialog, with a preview: built where Qt has
// its Print Support module (PrintDialog.cpp), and where it has not (the
// Windows build's own Qt) as a build that cannot print
// (PrintDialogUnavailable.cpp), which offers the PDF instead.
#pragma once

class QWidget;
struct PrintedText;

// Whether this build can print.
bool printingAvailable();
// Shows the print preview of the text; its print button opens the system's
// print dialog. Does nothing where printing is not available.
void printWithPreview(QWidget *parent, const PrintedText &text);
