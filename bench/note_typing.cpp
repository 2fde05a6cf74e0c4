// SPDX-License-Identifier: MIT
// A note typed on 我的方剂 in the real window: the time each key press takes
// to be handled, and each debounced save (the note written and the page's
// tables refilled), which a key press typed meanwhile waits behind. Prints
// "keys <mean> <worst> saves <mean> <worst>" in milliseconds. The user's
// file lies in $XDG_DATA_HOME (bench/run: a folder on the build's disk) and
// is left there with the note, a favourite, the history kept and a reading
// size, for the start-up with the user's file present.
#include "app/MyFormulasPage.h"
#include "app/NoteEditor.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "app/Unit1.h"
#include "platform/widgets/Application.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Keys = 400;
constexpr int KeysBetweenSaves = 8;

struct Times
{
    std::vector<double> ms;
    double mean() const { return std::accumulate(ms.begin(), ms.end(), 0.0) / double(std::max<size_t>(ms.size(), 1)); }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

template<typename Work>
double timed(Work &&work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

MyFormulasPage &openPage(TForm1 &form)
{
    form.DBGrid1->setFocus();
    form.DBGrid1CellClick(1); // the first formula viewed: in the history
    for (int tab = 0; tab < form.PageControl1->count(); ++tab)
        if (form.PageControl1->tabText(tab) == u"我的方剂")
            form.PageControl1->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    MyFormulasPage &page = *form.myFormulasPage();
    page.keepHistoryBox()->setChecked(true);
    page.historyList()->setCurrentIndex(page.history()->index(0, 0));
    page.noteEditor()->setFocus();
    return page;
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(u"chengxin-bencao"_s);
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    MyFormulasPage &page = openPage(form);
    NoteEditor &editor = *page.noteEditor();
    Times keys, saves;
    const QString text = u"太阳病，头痛发热，汗出恶风，桂枝汤主之。"_s;
    for (int i = 0; i < Keys; ++i) {
        const QString key(text[i % text.size()]);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        keys.ms.push_back(timed([&] {
            QApplication::sendEvent(&editor, &press);
            QApplication::sendEvent(&editor, &release);
        }));
        if (i % KeysBetweenSaves == KeysBetweenSaves - 1) // the pause the timer waits for
            saves.ms.push_back(timed([&] { editor.flush(); }));
    }
    form.toggleCurrentFavourite();
    form.changeReadingSize(150);
    form.close();
    std::printf("keys %.3f %.3f saves %.3f %.3f\n", keys.mean(), keys.worst(), saves.mean(), saves.worst());
    return 0;
}
