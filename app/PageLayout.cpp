// SPDX-License-Identifier: MIT
#include "app/PageLayout.h"

#include "app/Fonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QPushButton *pageButton(const QString &text, QWidget *parent, int left, int top)
{
    auto *result = placeControl(new QPushButton(text, parent), left, top, 75, 25);
    result->setAutoDefault(true); // Enter on a focused button clicks it
    return result;
}

QLabel *pageLabel(const QString &text, QWidget *parent, int left, int top)
{
    auto *result = new QLabel(text, parent);
    result->move(left, top);
    result->setFixedHeight(13);
    result->adjustSize();
    return result;
}

QTextEdit *readingArea(QWidget *parent, int pixelHeight, int left, int top, int width, int height)
{
    // A text box of paragraphs (a plain text box cannot space its lines).
    auto *area = placeControl(new QTextEdit(parent), left, top, width, height);
    area->setFont(songFont(pixelHeight));
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setProperty("bevel", u"tile"_s);
    area->setProperty("focusFrame", true);
    return area;
}

void showSpacedText(QTextEdit *area, const QString &text)
{
    area->setPlainText(text);
    QTextCursor all(area->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setBottomMargin(QFontMetrics(area->font()).height() / 3.0);
    all.mergeBlockFormat(spaced);
}

QGroupBox *fillPageWithFrame(QWidget *page, QGroupBox *frame)
{
    if (!frame)
        frame = new QGroupBox(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}
