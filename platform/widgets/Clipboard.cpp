// SPDX-License-Identifier: MIT
#include "platform/widgets/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

bool refusesForTests = false;

// The clipboard hands line breaks back in the form it was given or in the
// system's own: compared without carriage returns.
QString withoutCarriageReturns(QString text)
{
    return text.remove(u'\r');
}

} // namespace

bool copyTextToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!refusesForTests)
        clipboard->setText(text);
    return withoutCarriageReturns(clipboard->text()) == withoutCarriageReturns(text);
}

void setClipboardRefusesForTests(bool refuses)
{
    refusesForTests = refuses;
}
