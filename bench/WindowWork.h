// SPDX-License-Identifier: MIT
// What the peak memory figures measure the window doing, said once for both
// programs (peak_memory.cpp, herb_memory.cpp).
#pragma once

class BenchWindow;

// The number of rows named on the command line, 100,000 when none is.
int rowsArgument(int argc, char *argv[]);

// The window resized to `rows` generated rows, shown, then three times
// listed, searched, moved through and a record described.
void workTheWindow(BenchWindow &window, int rows);

// The process's peak resident set so far, in MiB.
double peakResidentMiB();
