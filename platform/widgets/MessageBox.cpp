// SPDX-License-Identifier: MIT
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

TMessageObserver &observer()
{
    static TMessageObserver current;
    return current;
}

QString &title()
{
    static QString current;
    return current;
}

TModalResult present(const TMessageRequest &request)
{
    if (observer())
        return observer()(request);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setIcon(request.buttons == TMessageButtons::Ok ? QMessageBox::NoIcon : QMessageBox::Question);
    if (request.buttons == TMessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.button(QMessageBox::Cancel)->setText(u"Cancel"_s);
    }
    // The buttons read as designed, whatever language Qt's own texts are in.
    box.button(QMessageBox::Ok)->setText(u"OK"_s);
    return box.exec() == QMessageBox::Ok ? TModalResult::Ok : TModalResult::Cancel;
}

} // namespace

void setMessageObserver(TMessageObserver newObserver)
{
    observer() = std::move(newObserver);
}

QString ApplicationTitle()
{
    return title();
}

void SetApplicationTitle(const QString &newTitle)
{
    title() = newTitle;
}

void ShowMessage(const QString &text)
{
    present({ApplicationTitle(), text, TMessageButtons::Ok});
}

TModalResult ShowQuestion(const QString &text, TMessageButtons buttons)
{
    return present({ApplicationTitle(), text, buttons});
}
