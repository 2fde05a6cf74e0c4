// SPDX-License-Identifier: MIT
// The print module (bencao_print): Qt's print preview and print dialog in a
// library of their own, loaded on the first Ctrl+P (app/PrintDialog.cpp),
// so that Qt Print Support is not loaded when the program starts. The
// program lays out the pages; the module only gives it the printer to paint.
#pragma once

#include <functional>

class QPagedPaintDevice;
class QString;
class QWidget;

// Paints the text on the device's pages.
using PaintPages = std::function<void(QPagedPaintDevice &)>;
// The module's entry: shows the print preview titled after the document,
// whose print button opens the system's print dialog.
using PrintWithPreviewEntry = void (*)(QWidget *parent, const QString &title, const PaintPages &paint);
// The name under which the module exports its entry.
inline constexpr char PrintWithPreviewEntryName[] = "bencaoPrintWithPreview";
