// SPDX-License-Identifier: MIT
// A top-level window made of a plain widget is, for a screen reader, a
// window (a frame) named by its title, so that the reader's commands that
// read the title or the status bar find it. Without this it is a mere
// filler.
#pragma once

// Installs the rule for every such window; once is enough, more is harmless.
void installWindowAccessible();
