// SPDX-License-Identifier: MIT
#include "app/Program.h"

#include "app/Look.h"
#include "app/QtTranslations.h"
#include "app/Unit1.h"
#include "app/WindowPlacement.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SessionEndWatcher.h"

#include <QScreen>

using namespace Qt::StringLiterals;

int runProgram(int &argc, char **argv, const std::function<void(QWidget &)> &whenShown)
{
    TApplication app(argc, argv);
    SetApplicationTitle(u"澄心本草"_s);
    QApplication::setApplicationName(u"chengxin-bencao"_s);
    QApplication::setDesktopFileName(u"com.example.yunfan.ChengxinBencao"_s);
    applyLook(app);
    installQtTranslations(app);

    // Made before the window, so that a request to end that comes while it
    // is being built closes it once it is shown.
    // The watcher learns the working copy the moment start-up holds it, so
    // that a second request ends the program without leaving it behind.
    SessionEndWatcher sessionEnd;
    TForm1 form(nullptr, [&sessionEnd](const QString &fileName) { sessionEnd.setWorkingFile(fileName); });
    sessionEnd.setWindow(&form);
    // Centred on the desktop when first shown, or with its top-left corner on
    // a screen too small for it. (The frame is not known before the window is
    // shown: the client area is placed.)
    if (const QScreen *screen = QApplication::primaryScreen())
        form.move(initialWindowPosition(screen->availableGeometry(), form.size()));
    form.show();
    if (whenShown)
        whenShown(form);
    return app.exec();
}
