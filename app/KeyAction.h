// SPDX-License-Identifier: MIT
// A key that runs an action while a control has the focus, taken before the
// control sees it: also a key a text box would otherwise use itself (Ctrl+K
// deletes to the end of the line in an X11 text box), and in a grid or a
// list that would start editing or searching with it.
#pragma once

#include <QKeyCombination>

#include <functional>

class QWidget;

// The action is owned by the control and goes with it.
void addKeyAction(QWidget *control, QKeyCombination key, std::function<void()> action);
