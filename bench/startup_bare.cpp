// SPDX-License-Identifier: MIT
// A bare Qt window of the program's size, built the same way: the baseline
// for the program's start-up time.
#include "ExitWhenIdle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(619, 627);
    window.show();
    QTimer idle;
    exitWhenShownAndIdle(window, idle);
    return app.exec();
}
