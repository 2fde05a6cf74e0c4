// SPDX-License-Identifier: MIT
// A text as printed or saved as PDF: on A4 pages in the program's Song
// face, its title (the formula's 方名) over the body, and at the foot of
// each page its source line, the date and the page number.
#pragma once

#include <QDate>
#include <QString>

class QPagedPaintDevice;

struct PrintedText
{
    QString title;
    QString body;
    QString footer; // the source line: 出处 and the like
    bool isEmpty() const { return body.trimmed().isEmpty(); }
};

// Lays the text out on the device's pages (set to A4 here) and paints it.
// False when the device could not be painted on.
bool paintPrintedText(QPagedPaintDevice &device, const PrintedText &text, const QDate &date);
// Writes the text as a PDF file. Throws UserError when it cannot be written.
void writePrintedPdf(const QString &fileName, const PrintedText &text, const QDate &date);
