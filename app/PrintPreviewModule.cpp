// SPDX-License-Identifier: MIT
// The print module's one export (app/PrintModule.h); built only where Qt
// has its Print Support module.
#include "app/PrintModule.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

extern "C" Q_DECL_EXPORT void bencaoPrintWithPreview(QWidget *parent, const QString &title, const PaintPages &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setCreator(u"澄心本草"_s);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(u"打印预览：%1"_s.arg(title));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter *target) { paint(*target); });
    preview.exec();
}

// The entry's type is the one the program resolves it as.
static_assert(std::is_same_v<decltype(&bencaoPrintWithPreview), PrintWithPreviewEntry>);
