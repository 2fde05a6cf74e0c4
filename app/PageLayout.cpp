// SPDX-License-Identifier: MIT
#include "app/PageLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

QGroupBox *fillPageWithFrame(QWidget *page, QGroupBox *frame)
{
    if (!frame)
        frame = new QGroupBox(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}
