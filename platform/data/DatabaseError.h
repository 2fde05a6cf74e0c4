// SPDX-License-Identifier: MIT
// The errors of the data layer, apart from the wrapper that raises them, for
// code that reports them without touching a database itself.
#pragma once

#include "platform/data/UserError.h"

// An error of the data layer, carrying SQLite's own message.
class DatabaseError : public UserError
{
public:
    using UserError::UserError;
};

// The database file stayed locked by another connection (another thread's,
// another program's) for longer than a connection waits: the same work may
// succeed when tried again later.
class DatabaseBusyError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};
