// A bare Qt window of the program's size, built the same way: the baseline
// for the program's start-up time.
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <QWidget>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(619, 627);
    window.show();
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        // Shown and idle: start-up ends here, and so does the measurement
        // (what a process does on its way out is not start-up).
        if (window.windowHandle() && window.windowHandle()->isExposed())
            std::_Exit(0);
    });
    idle.start(0);
    return app.exec();
}
