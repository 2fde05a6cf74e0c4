// SPDX-License-Identifier: MIT
#include "platform/widgets/Application.h"

#include "platform/widgets/MessageBox.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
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

void HandleException(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = u"发生未知错误"_s;
    }
    try {
        ShowMessage(text);
    } catch (...) {
        // Nothing more can be reported.
    }
}
