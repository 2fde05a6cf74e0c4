// A bare Qt window of the program's size, built the same way: the baseline
// for the program's start-up time.
#include <QApplication>
#include <QTimer>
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
        if (window.windowHandle() && window.windowHandle()->isExposed())
            app.quit();
    });
    idle.start(0);
    return app.exec();
}
