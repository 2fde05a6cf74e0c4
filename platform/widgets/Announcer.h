// SPDX-License-Identifier: MIT
// Tells a screen reader a result or a status change without moving the
// focus. A reader ignores a label renamed away from the focus; what it does
// present, whatever has the focus, is a notification coming into view. So
// the window holds one such notification, out of sight and never focused;
// each announcement names it by the text and shows it anew.
#pragma once

#include <QWidget>

class TAnnouncement : public QWidget
{
    Q_OBJECT

public:
    explicit TAnnouncement(QWidget *window);

    QString Text() const { return m_text; }
    void Announce(const QString &text);

private:
    QString m_text;
};

// What a screen reader gets of a text: the words alone, without the
// invisible marks that set a word's direction apart on screen (a braille
// display would show them as codes).
QString spokenText(const QString &text);

// Announces text in the window of context (one notification per window,
// made at the first announcement). Empty text announces nothing.
void announce(QWidget *context, const QString &text);
