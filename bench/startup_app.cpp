// SPDX-License-Identifier: MIT
// The program's start-up, from process start until its window is shown and
// the event loop is idle; then it exits.
#include "ExitWhenIdle.h"

#include "app/Look.h"
#include "app/Unit1.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    SetApplicationTitle(u"澄心本草"_s);
    ApplyLook(app);
    TForm1 form;
    form.show();
    QTimer idle;
    exitWhenShownAndIdle(form, idle);
    return app.exec();
}
