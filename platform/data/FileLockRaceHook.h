// SPDX-License-Identifier: MIT
// The hook that tests set with SetFileLockRaceHook, as each system's
// openLocked calls it between opening and locking.
#pragma once

#include <QString>

#include <functional>

std::function<void(const QString &)> &fileLockRaceHook();
