// SPDX-License-Identifier: MIT
#include "platform/widgets/FileDialog.h"

#include <QFileDialog>

namespace {

TFileChooser &chooser()
{
    static TFileChooser current;
    return current;
}

} // namespace

void setFileChooser(TFileChooser newChooser)
{
    chooser() = std::move(newChooser);
}

QString ChooseFile(QWidget *parent, const TFileDialogRequest &request)
{
    if (chooser())
        return chooser()(request);
    if (request.kind == TFileDialogKind::Save)
        return QFileDialog::getSaveFileName(parent, request.caption, request.suggested, request.filter);
    return QFileDialog::getOpenFileName(parent, request.caption, request.suggested, request.filter);
}
