// SPDX-License-Identifier: MIT
#include "app/PrintDialog.h"

#include "app/PrintedText.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLibrary>
#include <QPagedPaintDevice>

using namespace Qt::StringLiterals;

namespace {

const QString ModuleName = u"bencao_print"_s;

PrintWithPreviewEntry printModule()
{
    static const PrintWithPreviewEntry entry = loadPrintModule(printModuleFiles());
    return entry;
}

} // namespace

QStringList printModuleFiles()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QStringList files{programFolder.filePath(ModuleName),
                      programFolder.filePath(QStringLiteral(BENCAO_PRINT_MODULE_INSTALL_DIR) + u'/' + ModuleName)};
#ifdef BENCAO_PRINT_MODULE_BUILD_PATH
    files << QStringLiteral(BENCAO_PRINT_MODULE_BUILD_PATH);
#endif
    return files;
}

PrintWithPreviewEntry loadPrintModule(const QStringList &files)
{
    for (const QString &file : files) {
        QLibrary module(file);
        // The module stays loaded: a QLibrary unloads only when asked to.
        if (const QFunctionPointer entry = module.resolve(PrintWithPreviewEntryName))
            return reinterpret_cast<PrintWithPreviewEntry>(entry);
    }
    return nullptr;
}

bool printingAvailable()
{
    return printModule() != nullptr;
}

void printWithPreview(QWidget *parent, const PrintedText &text)
{
    const PrintWithPreviewEntry entry = printModule();
    if (!entry)
        return;
    const QDate today = QDate::currentDate();
    entry(parent, text.title, [&](QPagedPaintDevice &device) { paintPrintedText(device, text, today); });
}
