// SPDX-License-Identifier: MIT
#include "app/PrintDialog.h"

#include "app/PrintedText.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

bool printingAvailable()
{
    return true;
}

void printWithPreview(QWidget *parent, const PrintedText &text)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(text.title);
    printer.setCreator(u"澄心本草"_s);
    const QDate today = QDate::currentDate();
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(u"打印预览：%1"_s.arg(text.title));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { paintPrintedText(*target, text, today); });
    preview.exec();
}
