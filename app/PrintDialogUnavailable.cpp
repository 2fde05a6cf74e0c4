// SPDX-License-Identifier: MIT
#include "app/PrintDialog.h"

bool printingAvailable()
{
    return false;
}

void printWithPreview(QWidget *, const PrintedText &)
{
}
