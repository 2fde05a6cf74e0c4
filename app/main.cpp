// SPDX-License-Identifier: MIT
// 澄心本草: the program run, from the application object to the end of the
// message loop.
#include "app/Look.h"
#include "app/Pictures.h"
#include "app/Unit1.h"
#include "app/WindowPlacement.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SessionEnd.h"

#include <QScreen>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    SetApplicationTitle(u"澄心本草"_s);
    QApplication::setApplicationName(u"chengxin-bencao"_s);
    QApplication::setDesktopFileName(u"com.example.yunfan.ChengxinBencao"_s);
    QApplication::setWindowIcon(
        ResourceIcon({u":/art/flower-16.png"_s, u":/art/flower-32.png"_s, u":/art/flower-48.png"_s,
                      u":/art/flower-64.png"_s, u":/art/flower-128.png"_s, u":/art/flower-256.png"_s}));
    ApplyLook(app);

    // Made before the window, so that a request to end that comes while it
    // is being built closes it once it is shown.
    SessionEndWatcher sessionEnd;
    TForm1 form;
    sessionEnd.SetWindow(&form);
    // Centred on the desktop when first shown, or with its top-left corner on
    // a screen too small for it. (The frame is not known before the window is
    // shown: the client area is placed.)
    if (const QScreen *screen = QApplication::primaryScreen())
        form.move(InitialWindowPosition(screen->availableGeometry(), form.size()));
    form.show();
    return app.exec();
}
