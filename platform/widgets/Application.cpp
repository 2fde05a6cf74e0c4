// SPDX-License-Identifier: MIT
#include "platform/widgets/Application.h"

#include "platform/data/UserError.h"
#include "platform/widgets/BoxFocusEvents.h"
#include "platform/widgets/LineEditAccessible.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WindowAccessible.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // What screen readers are told beyond the toolkit's own interfaces.
    installWindowAccessible();
    installLineEditAccessible();
    installBoxFocusEvents();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return true;
    }
}

QString exceptionCause(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"an exception of unknown type"_s;
    }
}

void HandleException(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const UserError &e) {
        text = e.message();
    } catch (...) {
        // A fault of the program: its cause is for the log, not the user.
        qWarning("Unexpected error: %s", qUtf8Printable(exceptionCause(error)));
        text = QString::fromUtf16(InternalErrorText);
    }
    try {
        ShowMessage(text);
    } catch (...) {
        // Nothing more can be reported.
    }
}
