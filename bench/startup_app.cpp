// The program's start-up, from process start until its window is shown and
// the event loop is idle; then it exits.
#include "app/Look.h"
#include "app/Unit1.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"

#include <QTimer>

#include <cstdlib>
#include <QWindow>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    SetApplicationTitle(u"澄心本草"_s);
    ApplyLook(app);
    TForm1 form;
    form.show();
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        // Shown and idle: start-up ends here, and so does the measurement
        // (what a process does on its way out is not start-up).
        if (form.windowHandle() && form.windowHandle()->isExposed())
            std::_Exit(0);
    });
    idle.start(0);
    return app.exec();
}
