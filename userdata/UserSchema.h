// SPDX-License-Identifier: MIT
// The user's file on a connection: its tables, its version, how it waits and
// writes. Used by UserFile alone.
#pragma once

#include <QtGlobal>

#include <functional>

class SqliteDatabase;

// How long a statement waits for another program instance's lock.
inline constexpr int BusyMilliseconds = 5000;

void waitWhenBusy(SqliteDatabase &db);
// Throws a DatabaseError that names the file damaged when its integrity
// check finds a fault.
void checkIntegrity(const SqliteDatabase &db);
// PRAGMA user_version: 0 for a file without tables yet.
int userVersion(const SqliteDatabase &db);
// WAL mode, synchronous=FULL and the tables of UserFileVersion.
void prepareForWriting(SqliteDatabase &db);
// Runs `change` between BEGIN IMMEDIATE and COMMIT; rolls back when it or
// the commit throws.
void runWriteTransaction(SqliteDatabase &db, const std::function<void()> &change);
