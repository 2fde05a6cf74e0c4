// SPDX-License-Identifier: MIT
// The application object: it reports any exception that escapes an event
// handler in a message box with the error's own text, and the program runs
// on.
#pragma once

#include <QApplication>

#include <exception>

class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The default error report: the error's own text in a box with one OK button.
void HandleException(std::exception_ptr error);

// Runs a handler and reports whatever it throws.
template<typename Handler>
void RunGuarded(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}
