// SPDX-License-Identifier: MIT
// The window's side of what the user keeps: the page 我的方剂 after the herb
// pages, built when first shown; Ctrl+D for a favourite on the catalogue
// page and on 按药查方's list; the history of the descriptions shown, and
// Alt+Left, Alt+Right and the mouse's back and forward buttons through it.
// The user's file is opened when one of these first needs it.
#include "app/Unit1.h"

#include "app/BackForwardButtons.h"
#include "app/HerbSearchPage.h"
#include "app/MyFormulas.h"
#include "app/MyFormulasPage.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "catalogue/CatalogueSchema.h"
#include "platform/data/AdoQuery.h"
#include "platform/widgets/Announcer.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

QString favouriteText(bool isFavourite, const QString &name)
{
    return (isFavourite ? u"已收藏“%1”"_s : u"已取消收藏“%1”"_s).arg(name);
}

} // namespace

MyFormulas &TForm1::myFormulas()
{
    if (!m_myFormulas)
        m_myFormulas = new MyFormulas(DatabaseFileName(), this);
    return *m_myFormulas;
}

void TForm1::createMyFormulasTab()
{
    m_myFormulasTab = new QWidget;
    m_myFormulasTab->setFocusPolicy(Qt::NoFocus);
    PageControl1->addTab(m_myFormulasTab, u"我的方剂"_s);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { runHandler([this] { pageShown(); }); });
}

void TForm1::pageShown()
{
    if (PageControl1->currentWidget() == m_myFormulasTab && !m_myFormulasPage)
        buildMyFormulasPage();
    // A page built now joins the reading size, and 按药查方's list takes
    // Ctrl+D; both once.
    if (m_herbSearchPage && m_herbSearchPage->formulaList()->actions().isEmpty()) {
        ResultTable *list = m_herbSearchPage->formulaList();
        auto *toggle = new QAction(u"收藏或取消收藏"_s, list);
        toggle->setShortcut(QKeySequence(u"Ctrl+D"_s));
        toggle->setShortcutContext(Qt::WidgetShortcut);
        list->addAction(toggle);
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(toggle, &QAction::triggered, this, [this, list] {
            runHandler([&] {
                const QString name = list->currentIndex().siblingAtColumn(0).data().toString();
                if (!name.isEmpty())
                    announce(this, favouriteText(myFormulas().toggleFavourite(name), name));
            });
        });
    }
    if (PageControl1->currentIndex() > PageControl1->indexOf(TabSheet2))
        applyStoredReadingSize();
}

void TForm1::buildMyFormulasPage()
{
    m_myFormulasPage = new MyFormulasPage(myFormulas());
    fillPageWithFrame(m_myFormulasTab, m_myFormulasPage);
    connect(m_myFormulasPage, &MyFormulasPage::openFormula, this,
            [this](const QString &name) { runHandler([&] { openFormulaByName(name); }); });
    placeInTabOrder(m_myFormulasPage->focusOrder());
    m_myFormulasPage->refresh();
}

void TForm1::createMyFormulasKeys()
{
    const auto key = [this](const QString &keys, const std::function<void()> &handler) {
        auto *shortcut = new QShortcut(QKeySequence(keys), TabSheet1, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, handler] { runHandler(handler); });
    };
    key(u"Ctrl+D"_s, [this] { toggleCurrentFavourite(); });
    key(u"Alt+Left"_s, [this] { moveInHistory(-1); });
    key(u"Alt+Right"_s, [this] { moveInHistory(1); });
    new BackForwardButtons(TabSheet1, [this](int step) { runHandler([&] { moveInHistory(step); }); });
}

void TForm1::toggleCurrentFavourite()
{
    if (!ADOQuery1->Active() || ADOQuery1->RecordCount() == 0) {
        announce(this, u"请先选择一个方剂。"_s);
        return;
    }
    const QString name = ADOQuery1->FieldText(NameColumn);
    if (name.isEmpty()) {
        announce(this, u"这一条没有方名，不能收藏。"_s);
        return;
    }
    announce(this, favouriteText(myFormulas().toggleFavourite(name), name));
}

void TForm1::descriptionShown()
{
    m_describedName = ADOQuery1->FieldText(NameColumn);
    m_describedSource = ADOQuery1->FieldText(SourceColumn);
    applyStoredReadingSize();
    if (m_movingInHistory || m_describedName.isEmpty())
        return;
    myFormulas().recordView(m_describedName);
    m_historyPosition = 0;
}

void TForm1::moveInHistory(int step)
{
    const QStringList names = myFormulas().history();
    const int target = m_historyPosition - step;
    if (names.isEmpty()) {
        announce(this, u"还没有查看过方剂。"_s);
        return;
    }
    if (target < 0 || target >= names.size()) {
        announce(this, step < 0 ? u"已是最早查看的方剂。"_s : u"已是最近查看的方剂。"_s);
        return;
    }
    m_movingInHistory = true;
    const bool shown = openFormulaByName(names[target]);
    m_movingInHistory = false;
    if (shown)
        m_historyPosition = target;
}

bool TForm1::openFormulaByName(const QString &name)
{
    return showOnCataloguePage(columnName(NameColumn), name);
}

bool TForm1::showOnCataloguePage(const QString &field, const QString &key)
{
    if (!ADOQuery1->Active() || !ADOQuery1->Locate(field, key)) {
        Button_Refresh->click();
        if (!ADOQuery1->Active() || !ADOQuery1->Locate(field, key)) {
            ShowMessage(u"信息管理页中没有这个方剂，它可能已被删除。"_s);
            return false;
        }
    }
    PageControl1->setCurrentWidget(TabSheet1);
    DBGrid1->setFocus(Qt::OtherFocusReason);
    DBGrid1->scrollTo(DBGrid1->currentIndex());
    DBGrid1CellClick(DBGrid1->currentIndex().column());
    return true;
}

bool TForm1::keepNotesBeforeClose()
{
    if (!m_myFormulasPage || m_myFormulasPage->flushNote())
        return true;
    return ShowQuestion(u"笔记未能保存（原因见“我的方剂”页）。仍要退出吗？退出后这段笔记将丢失。"_s)
           == TModalResult::Ok;
}
