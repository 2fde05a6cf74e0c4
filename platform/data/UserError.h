// SPDX-License-Identifier: MIT
// The error meant for the user: what() is the Chinese text to show, in
// UTF-8, and the default error report shows it as it is. Every error the
// user may see derives from it (DatabaseError, SourceError); any other
// exception is a fault of the program and reaches the user as one fixed
// text, its cause written to the log.
#pragma once

#include <QString>

#include <stdexcept>

// What the user is told of an error that is not a UserError.
inline constexpr char16_t InternalErrorText[] = u"程序发生内部错误,请联系客服！";

class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};
