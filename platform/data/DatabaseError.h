// SPDX-License-Identifier: MIT
// The errors of the data layer, apart from the wrapper that raises them, for
// code that reports them without touching a database itself.
#pragma once

#include "platform/data/UserError.h"

// An error of the data layer, carrying SQLite's own message.
class DatabaseError : public UserError
{
public:
    // What kept the engine from it, for a caller that can act on it: another
    // connection's lock, or a file damaged or no database at all.
    enum class Cause { Other, Busy, Damaged };

    using UserError::UserError;
    DatabaseError(const QString &message, Cause cause)
        : UserError(message)
        , m_cause(cause)
    {
    }
    Cause cause() const { return m_cause; }

private:
    Cause m_cause = Cause::Other;
};

// The database file stayed locked by another connection (another thread's,
// another program's) for longer than a connection waits: the same work may
// succeed when tried again later.
class DatabaseBusyError : public DatabaseError
{
public:
    explicit DatabaseBusyError(const QString &message)
        : DatabaseError(message, Cause::Busy)
    {
    }
};
