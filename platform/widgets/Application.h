// SPDX-License-Identifier: MIT
// The application object: it reports any exception that escapes an event
// handler in a message box, and the program runs on.
#pragma once

#include "platform/data/UserError.h"

#include <QApplication>

#include <exception>

class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The default error report, a box with one OK button: a UserError's own
// text, or InternalErrorText for any other exception, whose cause then goes
// to the log.
void HandleException(std::exception_ptr error);

// The technical cause of an error, for the log: what() or a placeholder.
QString exceptionCause(std::exception_ptr error);

// Runs a handler and reports whatever it throws.
template<typename Handler>
void runGuarded(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}
