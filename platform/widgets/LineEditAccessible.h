// SPDX-License-Identifier: MIT
// One-line boxes for a screen reader: the toolkit's own interface reports
// every character as a run of text attributes of its own, ending where it
// starts; a reader that splits a box's line by those runs then drops the
// last character ("请输入搜索关键" for 请输入搜索关键词). This one reports
// the whole text as one run, and is otherwise the toolkit's box: an editable
// text with its caret, selection and edits. The box of an editable combo
// box is named by its placeholder (the combo box has the name).
#pragma once

// Installs it for every QLineEdit; once is enough, more is harmless.
void installLineEditAccessible();
