// SPDX-License-Identifier: MIT
// A one-line box (alone or in an editable combo box) told to a screen
// reader in the order a reader needs. Entered by Tab, the toolkit tells the
// box's selection (Tab selects the whole text), and the first time also its
// caret, before telling the box as the focus: a reader then takes the box
// as its place without presenting it (an empty box entered for the first
// time is silent), or presents its text twice. Here the box takes its
// selection quietly and has its caret placed when shown, so that a reader
// first hears of the box as the focus, and then finds its text and
// selection. Left, the box drops its selection while the reader is still
// in it, which the reader speaks ("文本已取消选中"): the box keeps, for a
// reader, the selection it had (as a box that hides its selection when
// unfocused does), and no change is heard. The box looks and behaves as
// before.
#pragma once

#include <utility>

class QLineEdit;

// Installs it for the application's boxes; once is enough, more is
// harmless. Needs the application object.
void installBoxFocusEvents();

// The selection (start, end) that a box had when it last lost the focus,
// {0, 0} for none (and for the box of a combo box, which a reader reads
// through the combo box).
std::pair<int, int> selectionKeptOnLeaving(const QLineEdit &box);
