// SPDX-License-Identifier: MIT
// The system's dialogs that choose a file to save or to open. Tests install
// a chooser that answers every dialog without a modal loop, as they do for
// message boxes; the program shows the real dialogs.
#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class TFileDialogKind { Save, Open };

struct TFileDialogRequest
{
    TFileDialogKind kind = TFileDialogKind::Save;
    QString caption;
    QString suggested; // the file name offered (Save) or the folder to start in
    QString filter;    // as QFileDialog takes it: "文本文件 (*.txt)"
};

// The path chosen, or empty text when the user cancelled.
using TFileChooser = std::function<QString(const TFileDialogRequest &)>;

// Replaces the real dialogs by the chooser; an empty one restores them.
void setFileChooser(TFileChooser chooser);

// The path chosen, or empty text when the user cancelled.
QString ChooseFile(QWidget *parent, const TFileDialogRequest &request);
