// SPDX-License-Identifier: MIT
// The window for a screen reader and from the keyboard alone: names of the
// controls, the status bar's panels as readable text, the grid's key
// for the description, every button by Space and Enter; search with
// traditional characters; the first placement on a small screen.
#include "FormFixture.h"

#include "BuildSettings.h"
#include "app/FormulaComparePage.h"
#include "app/HerbPage.h"
#include "app/HerbSearchPage.h"
#include "app/ResultTable.h"
#include "app/WindowPlacement.h"
#include "catalogue/CatalogueListing.h"
#include "platform/data/UnicodeTextRules.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/WindowActions.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// What a screen reader would be told, recorded in-process instead of going
// to the platform's bridge: each focus event (with the child it names) and
// each text that came into view as a notification.
struct Heard
{
    QList<std::pair<QObject *, int>> focus;
    QStringList told;
    // Every event, in order: its object and its type.
    QList<std::pair<QObject *, QAccessible::Event>> events;
};
Heard *listener = nullptr;

void hear(QAccessibleEvent *event)
{
    if (!listener)
        return;
    listener->events.append({event->object(), event->type()});
    if (event->type() == QAccessible::Focus)
        listener->focus.append({event->object(), event->child()});
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface *shown = event->accessibleInterface();
        if (shown && shown->role() == QAccessible::Notification)
            listener->told << shown->text(QAccessible::Name);
    }
}

// Records from construction to destruction, with the toolkit's
// accessibility on as when a reader is attached (its events are raised
// then only).
class Listening
{
public:
    Listening()
    {
        listener = &m_heard;
        QAccessible::installUpdateHandler(hear);
        setActive(true);
    }
    ~Listening()
    {
        setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        listener = nullptr;
    }
    static void setActive(bool active)
    {
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(active);
    }
    const Heard &result() const { return m_heard; }

private:
    Heard m_heard;
};

// The page of the tab titled `title`, shown as a keyboard user shows it
// (the tab strip focused, Right until it is current), its herb index built;
// null for a page of the catalogue.
HerbPage *showPage(TForm1 &form, const QString &title)
{
    QTabBar *strip = form.PageControl1->tabBar();
    strip->setFocus();
    while (form.PageControl1->tabText(form.PageControl1->currentIndex()) != title)
        QTest::keyClick(strip, Qt::Key_Right);
    auto *page = form.PageControl1->currentWidget()->findChild<HerbPage *>();
    if (page && !QTest::qWaitFor([page] { return page->progressBar()->isHidden(); }, 30000))
        qWarning("the herb index was not built");
    return page;
}

QList<int> shownColumns(const TDBGrid &grid)
{
    QList<int> columns;
    for (int i = 0; i < grid.ColumnCount(); ++i)
        if (!grid.isColumnHidden(i))
            columns << i;
    return columns;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> fixture;

    std::unique_ptr<TForm1> shownForm() { return fixture->startShown(); }

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    void cleanup() { fixture.reset(); }

    // ---- Names -----------------------------------------------------------

    void everyControlHasAName()
    {
        auto form = shownForm();
        QCOMPARE(accessibleName(form->searchkeyword), u"搜索关键词"_s);
        QCOMPARE(accessibleName(form->DBGrid1), u"方剂列表"_s);
        QCOMPARE(accessibleName(form->Memo_Info), u"方剂详细信息"_s);
        QCOMPARE(accessibleName(form->Button_Search), u"搜索"_s);
        QVERIFY(accessibleName(form->Image1).contains(BuildSettings::SupportHostText));
        QVERIFY(
            QAccessible::queryAccessibleInterface(form->Image1)->text(QAccessible::Description).contains(u"知源堂"_s));
        const QString gridUse = QAccessible::queryAccessibleInterface(form->DBGrid1)->text(QAccessible::Description);
        QVERIFY(gridUse.contains(u"Ctrl+回车"_s));
        QVERIFY(gridUse.contains(u"Ctrl+Tab 离开列表"_s));
        // The window is a window, named by its title.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), form->windowTitle());
        // Every control of both pages, as the tree of accessible objects
        // shows it to a screen reader (the grid's cells and headers, and
        // scroll bars, are named by Qt itself).
        QStringList unnamed;
        const std::function<void(QAccessibleInterface *, const QString &)> walk = [&](QAccessibleInterface *node,
                                                                                      const QString &path) {
            const QAccessible::Role role = node->role();
            if (role == QAccessible::Table || role == QAccessible::ScrollBar)
                return;
            const bool control = role != QAccessible::Client && role != QAccessible::Pane && role != QAccessible::Window
                                 && role != QAccessible::LayeredPane;
            if (control && node->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << u"%1/role %2"_s.arg(path).arg(int(role));
            for (int i = 0; i < node->childCount(); ++i)
                if (QAccessibleInterface *child = node->child(i))
                    walk(child, path + u'/'
                                    + (child->object() ? QString::fromLatin1(child->object()->metaObject()->className())
                                                       : u"panel"_s));
        };
        for (QWidget *page :
             {form->TabSheet1, form->TabSheet2, form->PageControl1->widget(2), form->PageControl1->widget(3)}) {
            form->PageControl1->setCurrentWidget(page);
            walk(QAccessible::queryAccessibleInterface(form.get()), u"Form1"_s);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    }

    // ---- Status bar ------------------------------------------------------

    void statusPanelsAreReadTextAndTheirChangeIsAnnounced()
    {
        auto form = shownForm();
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(form->StatusBar1);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(bar->text(QAccessible::Name), u"状态栏"_s);
        QCOMPARE(bar->childCount(), 2);
        const int count = form->ADOQuery1->RecordCount();
        QAccessibleInterface *panel = bar->child(0);
        QCOMPARE(panel->role(), QAccessible::StaticText);
        QCOMPARE(panel->parent(), bar);
        QCOMPARE(bar->indexOfChild(panel), 0);
        QCOMPARE(panel->text(QAccessible::Name), listingStatusText(count));
        QVERIFY(panel->textInterface());
        QCOMPARE(panel->textInterface()->text(0, panel->textInterface()->characterCount()), listingStatusText(count));
        QCOMPARE(bar->child(1)->text(QAccessible::Name), u"云帆QQ群:"_s + BuildSettings::QqGroupNumber);
        QVERIFY(bar->child(1)->rect().left() >= panel->rect().right());

        // After a search a reader reads the new text at once: the panel is
        // read afresh, not from a copy. (The events that announce the change,
        // a name change and a text change of the panel, reach a reader only
        // through a platform bridge, which an offscreen test has not:
        // tools/check-accessibility sees them on the accessibility bus.)
        const QStringList found = searchFor(*form, u"麻黄"_s);
        // The painted text sets the keyword apart with invisible direction
        // marks; what is read is the words alone.
        QCOMPARE(form->StatusBar1->PanelText(0), searchStatusText(u"麻黄"_s, int(found.size())));
        const QString status = u"关于麻黄的信息,共搜索到%1条"_s.arg(found.size());
        QCOMPARE(panel->text(QAccessible::Name), status);
        QCOMPARE(panel->textInterface()->text(0, -1), status);
        QCOMPARE(panel->textInterface()->characterCount(), int(status.size()));
        QCOMPARE(bar->child(0), panel);
    }

    // ---- Results told, the focus kept ---------------------------------------

    // A search from the keyword box, 刷新 (twice: the same count is told
    // again) and Ctrl+Enter in the grid: each result is told as a
    // notification, the focus stays where it was, and a list refilled away
    // from the focus raises no focus event.
    void resultsAreToldWhereTheFocusIs_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::newRow("Enter in the keyword box") << u"keyword"_s << int(Qt::Key_Return) << 1;
        QTest::newRow("Space on 刷新, twice") << u"refresh"_s << int(Qt::Key_Space) << 2;
        QTest::newRow("Ctrl+Enter in the grid") << u"grid"_s << int(Qt::Key_Return) << 1;
    }

    void resultsAreToldWhereTheFocusIs()
    {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(int, presses);
        auto form = shownForm();
        const QHash<QString, QWidget *> controls{
            {u"keyword"_s, form->searchkeyword}, {u"refresh"_s, form->Button_Refresh}, {u"grid"_s, form->DBGrid1}};
        QWidget *control = controls.value(where);
        form->searchkeyword->setText(u"麻黄"_s);
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        const Qt::KeyboardModifiers modifiers = where == u"grid"_s ? Qt::ControlModifier : Qt::NoModifier;
        Listening listening;
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(control, Qt::Key(key), modifiers);
        QCOMPARE(QApplication::focusWidget(), control);
        const Heard &heard = listening.result();
        const QString result = where == u"keyword"_s
                                   ? u"关于麻黄的信息,共搜索到%1条"_s.arg(form->ADOQuery1->RecordCount())
                               : where == u"refresh"_s ? listingStatusText(form->ADOQuery1->RecordCount())
                                                       : form->Memo_Info->toPlainText().trimmed();
        QVERIFY(!result.isEmpty());
        QCOMPARE(heard.told, QStringList(qsizetype(presses), result));
        for (const auto &[object, child] : heard.focus)
            QVERIFY2(object != form->DBGrid1 || where == u"grid"_s, "a focus event from the grid without the focus");
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    // Entering the grid tells its current cell, counted among the shown
    // columns alone; a move tells the new cell with its column's title.
    void theGridTellsWhereTheUserIsAmongItsShownColumns_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("listing") << QString();
        QTest::newRow("search result") << u"汤"_s;
    }

    void theGridTellsWhereTheUserIsAmongItsShownColumns()
    {
        QFETCH(QString, keyword);
        auto form = shownForm();
        if (!keyword.isEmpty())
            searchFor(*form, keyword);
        TDBGrid &grid = *form->DBGrid1;
        const QList<int> shown = shownColumns(grid);
        QVERIFY(shown.size() > 1 && shown.size() < grid.ColumnCount());
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grid);
        QCOMPARE(table->tableInterface()->columnCount(), int(shown.size()));
        QCOMPARE(table->tableInterface()->rowCount(), form->ADOQuery1->RecordCount());
        for (int i = 0; i < int(shown.size()); ++i)
            QCOMPARE(table->tableInterface()->columnDescription(i), grid.Columns(shown[i]).Title());

        form->PageControl1->tabBar()->setFocus();
        Listening listening;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &grid);
        QTRY_VERIFY(!listening.result().focus.isEmpty() && listening.result().focus.last().second >= 0);
        const auto cellHeard = [&] {
            const auto [object, child] = listening.result().focus.last();
            QAccessibleInterface *cell = object == &grid ? table->child(child) : nullptr;
            return cell ? cell->tableCellInterface() : nullptr;
        };
        const int row = form->ADOQuery1->RecNo();
        QVERIFY(cellHeard());
        QCOMPARE(cellHeard()->rowIndex(), row);
        QCOMPARE(cellHeard()->columnIndex(), 0);
        QCOMPARE(table->focusChild()->text(QAccessible::Name), grid.model()->index(row, shown[0]).data().toString());

        QTest::keyClick(&grid, Qt::Key_Right);
        QVERIFY(cellHeard());
        QCOMPARE(cellHeard()->columnIndex(), 1);
        QCOMPARE(cellHeard()->columnHeaderCells().value(0)->text(QAccessible::Name), grid.Columns(shown[1]).Title());
        QVERIFY(table->focusChild()->state().focused);
    }

    // Entered by Tab, a box (alone or in a combo box) is told as the focus
    // before any news of its text, also the first time (the first control
    // of a page built when first shown); left, it reports to a reader the
    // selection it had, so that its dropping is not heard, and shows none.
    void aBoxIsToldAsTheFocusBeforeItsText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("the keyword box") << u"信息管理"_s;
        QTest::newRow("按药查方, first visit") << u"按药查方"_s;
        QTest::newRow("方剂对比, first visit") << u"方剂对比"_s;
        QTest::newRow("古今剂量, first visit") << u"古今剂量"_s;
    }

    void aBoxIsToldAsTheFocusBeforeItsText()
    {
        QFETCH(QString, page);
        auto form = shownForm();
        HerbPage *herbPage = showPage(*form, page);
        QWidget *control = herbPage ? herbPage->focusOrder().value(0) : form->searchkeyword;
        auto *combo = qobject_cast<QComboBox *>(control);
        QLineEdit *box = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(control);
        QVERIFY(box);
        if (!herbPage)
            form->Button_Search->setFocus();
        Listening listening;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control);
        const auto &events = listening.result().events;
        const auto first = std::find_if(events.begin(), events.end(), [&](const auto &event) {
            return event.first == box || event.first == control;
        });
        QVERIFY(first != events.end());
        QCOMPARE(first->second, QAccessible::Focus);
        if (combo) {
            QVERIFY(accessibleName(box) != accessibleName(combo));
            return;
        }
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        const std::pair entered(start, end);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QVERIFY(!box->hasSelectedText());
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), entered);
    }

    // Entering a table of results tells its current cell after the table.
    void aResultTableTellsItsCurrentCellOnEntry_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("the formulas of a query") << u"按药查方"_s;
        QTest::newRow("a comparison") << u"方剂对比"_s;
    }

    void aResultTableTellsItsCurrentCellOnEntry()
    {
        QFETCH(QString, page);
        auto form = shownForm();
        HerbPage *herbPage = showPage(*form, page);
        ResultTable *table = nullptr;
        if (auto *search = qobject_cast<HerbSearchPage *>(herbPage)) {
            search->queryBox()->setText(u"桂枝 芍药"_s);
            search->runQuery();
            table = search->formulaList();
        } else {
            auto *compare = qobject_cast<FormulaComparePage *>(herbPage);
            compare->firstPicker()->setCurrentIndex(compare->firstPicker()->findText(u"桂枝汤"_s));
            compare->secondPicker()->setCurrentIndex(compare->secondPicker()->findText(u"麻黄汤"_s));
            table = compare->comparisonView();
        }
        QVERIFY(table->model()->rowCount() > 1);
        QVERIFY(herbPage);
        const QList<QWidget *> order = herbPage->focusOrder();
        QWidget *before = order.value(order.indexOf(table) - 1);
        before->setFocus(Qt::TabFocusReason);
        Listening listening;
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        QTRY_VERIFY(!listening.result().focus.isEmpty() && listening.result().focus.last().second >= 0);
        const auto [object, child] = listening.result().focus.last();
        QCOMPARE(object, table);
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(table)->child(child);
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->tableCellInterface()->rowIndex(), table->currentIndex().row());
        QCOMPARE(cell->tableCellInterface()->columnIndex(), table->currentIndex().column());
    }

    // A one-line box is one run of text over its whole text: a reader that
    // splits its line by runs reads it whole.
    void oneLineBoxesAreReadWhole_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("keyword") << u"keyword"_s;
        QTest::newRow("version") << u"version"_s;
    }

    void oneLineBoxesAreReadWhole()
    {
        QFETCH(QString, box);
        auto form = shownForm();
        QLineEdit *edit = box == u"keyword"_s ? static_cast<QLineEdit *>(form->searchkeyword) : form->Edit_SoftVer;
        form->PageControl1->setCurrentWidget(edit->parentWidget()->parentWidget());
        edit->setFocus(Qt::TabFocusReason); // selects the whole text
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(edit)->textInterface();
        const int count = int(edit->text().size());
        QVERIFY(count > 1);
        QCOMPARE(text->characterCount(), count);
        QCOMPARE(text->text(0, count), edit->text());
        for (int offset = 0; offset < count; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, count));
        }
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, count));
        QCOMPARE(text->textAtOffset(count - 1, QAccessible::LineBoundary, &start, &end), edit->text());
    }

    // ---- Keyboard --------------------------------------------------------

    void controlEnterDescribesAsAClickDoes_data()
    {
        QTest::addColumn<bool>("afterSearch");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("listing, Ctrl+Return")
            << false << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Return);
        QTest::newRow("search result, Ctrl+Enter on the keypad")
            << true << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier) << int(Qt::Key_Enter);
    }

    void controlEnterDescribesAsAClickDoes()
    {
        QFETCH(bool, afterSearch);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, key);
        auto form = shownForm();
        if (afterSearch)
            searchFor(*form, u"汤"_s);
        // The mouse's way: a click on a cell of the third row.
        clickCell(*form, 2, 1);
        const QString byClick = form->Memo_Info->Text();
        QVERIFY(byClick.contains(u"【方名】"_s + form->DBGrid1->model()->index(2, 1).data().toString()));
        waitOutDoubleClick();

        // The keyboard's way, from the tab strip after the listing or the
        // search was opened again: Tab into the grid, Down to the third row,
        // Ctrl+Enter.
        form->Memo_Info->SetText({});
        if (afterSearch)
            searchFor(*form, u"汤"_s);
        else
            QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
        form->PageControl1->tabBar()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->DBGrid1);
        QTest::keyClick(form->DBGrid1, Qt::Key_Down);
        QTest::keyClick(form->DBGrid1, Qt::Key_Down);
        QTest::keyClick(form->DBGrid1, Qt::Key(key), modifiers);
        QCOMPARE(form->Memo_Info->Text(), byClick);
        QVERIFY(!cellEditor(*form)); // no editor opened
        QCOMPARE(QApplication::focusWidget(), form->DBGrid1);
        // A screen reader reads the new description. (Its text-changed event
        // is raised by Qt's text box only when a reader is attached, which an
        // offscreen test can not be: tools/check-accessibility sees it.)
        QAccessibleTextInterface *memoText = QAccessible::queryAccessibleInterface(form->Memo_Info)->textInterface();
        QCOMPARE(memoText->text(0, memoText->characterCount()).replace(QChar::ParagraphSeparator, u'\n'),
                 QString(byClick).replace(u"\r\n"_s, u"\n"_s));
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void controlEnterInTheCellEditorDoesNotDescribe()
    {
        auto form = shownForm();
        clickCell(*form, 1, 1);
        form->Memo_Info->SetText({});
        QTest::keyClick(form->DBGrid1, Qt::Key_Return); // Enter opens the editor
        QVERIFY(cellEditor(*form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!cellEditor(*form) || !cellEditor(*form)->isVisible());
        QCOMPARE(form->Memo_Info->Text(), QString());
    }

    void everyButtonPressesWithSpaceAndEnter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const QString &name : {u"Button_Copy"_s, u"Button_Refresh"_s, u"Button_Search"_s, u"Button_Web"_s,
                                    u"Button1"_s, u"Button_Updata"_s, u"Button_Close"_s}) {
            QTest::newRow(qPrintable(name + u" Space"_s)) << name << int(Qt::Key_Space);
            QTest::newRow(qPrintable(name + u" Enter"_s)) << name << int(Qt::Key_Return);
        }
    }

    void everyButtonPressesWithSpaceAndEnter()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        auto form = shownForm();
        // The keyword box has had the focus: Search is the default button,
        // and Enter on another button still presses that one.
        form->searchkeyword->setFocus();
        form->searchkeyword->setText(u"麻黄"_s);
        form->StatusBar1->SetPanelText(0, u"-"_s);
        const int all = form->ADOQuery1->RecordCount();
        const QHash<QString, QPushButton *> buttons{{u"Button_Copy"_s, form->Button_Copy},
                                                    {u"Button_Refresh"_s, form->Button_Refresh},
                                                    {u"Button_Search"_s, form->Button_Search},
                                                    {u"Button_Web"_s, form->Button_Web},
                                                    {u"Button1"_s, form->Button1},
                                                    {u"Button_Updata"_s, form->Button_Updata},
                                                    {u"Button_Close"_s, form->Button_Close}};
        QPushButton *pressed = buttons.value(button);
        pressed->setFocus();
        QCOMPARE(QApplication::focusWidget(), pressed);
        QTest::keyClick(pressed, Qt::Key(key));

        const QString query = u"/?qq=ChengXinBenCao"_s + form->Edit_SoftVer->text();
        const QString portal = BuildSettings::PortalUrl + query;
        const QString support = BuildSettings::SupportUrl + query;
        const QString sibling = BuildSettings::SiblingSiteUrl + query;
        const QHash<QString, QStringList> addresses{
            {u"Button_Web"_s, {portal}}, {u"Button1"_s, {sibling}}, {u"Button_Updata"_s, {support}}};
        QCOMPARE(fixture->addresses(), addresses.value(button));
        QCOMPARE(fixture->takeMessages(),
                 button == u"Button_Copy"_s ? QStringList{u"请选择一条信息再复制！"_s} : QStringList());
        const QString status = button == u"Button_Refresh"_s ? listingStatusText(all)
                               : button == u"Button_Search"_s
                                   ? searchStatusText(u"麻黄"_s, form->ADOQuery1->RecordCount())
                                   : u"-"_s;
        QCOMPARE(form->StatusBar1->PanelText(0), status);
        QCOMPARE(form->isVisible(), button != u"Button_Close"_s);
    }

    // ---- Traditional characters ------------------------------------------

    // Typed in traditional, simplified or mixed characters, a keyword finds
    // what its simplified form finds in the shipped catalogue; the status
    // text shows it as typed.
    void traditionalKeywordsFindTheSimplifiedCatalogue_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("simplified");
        QTest::addColumn<QString>("listed");
        QTest::newRow("麻黃湯") << u"麻黃湯"_s << u"麻黄汤"_s << u"麻黄汤"_s;
        QTest::newRow("麻黃") << u"麻黃"_s << u"麻黄"_s << u"麻黄汤"_s;
        QTest::newRow("桂枝湯") << u"桂枝湯"_s << u"桂枝汤"_s << u"桂枝汤"_s;
        QTest::newRow("補中益氣湯") << u"補中益氣湯"_s << u"补中益气汤"_s << u"补中益气汤"_s;
        QTest::newRow("mixed 补中益氣湯") << u"补中益氣湯"_s << u"补中益气汤"_s << u"补中益气汤"_s;
        QTest::newRow("柴胡, the same in both") << u"柴胡"_s << u"柴胡"_s << u"柴胡疏肝散"_s;
        QTest::newRow("小柴胡湯") << u"小柴胡湯"_s << u"小柴胡汤"_s << u"小柴胡汤"_s;
        QTest::newRow("no traditional form") << u"桂枝"_s << u"桂枝"_s << u"桂枝汤"_s;
        QTest::newRow("simplified as before") << u"补中益气汤"_s << u"补中益气汤"_s << u"补中益气汤"_s;
    }

    void traditionalKeywordsFindTheSimplifiedCatalogue()
    {
        if (!foldsHanVariants())
            QSKIP("built without ICU: no Han variants");
        QFETCH(QString, keyword);
        QFETCH(QString, simplified);
        QFETCH(QString, listed);
        auto form = fixture->start();
        const QStringList bySimplified = searchFor(*form, simplified);
        const QStringList byKeyword = searchFor(*form, keyword);
        QCOMPARE(byKeyword, bySimplified);
        QVERIFY(byKeyword.contains(listed));
        QCOMPARE(form->StatusBar1->PanelText(0), searchStatusText(keyword, int(byKeyword.size())));
        QCOMPARE(form->searchkeyword->text(), keyword);
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void traditionalKeywordWithNoMatchFallsBack()
    {
        auto form = fixture->start();
        const int all = form->ADOQuery1->RecordCount();
        searchFor(*form, u"龍虎鬥麵"_s);
        QCOMPARE(fixture->takeMessages(), QStringList{u"对不起没有找到相关信息！请重新输入关键词"_s});
        QCOMPARE(form->StatusBar1->PanelText(0), searchStatusText(u"龍虎鬥麵"_s, 0));
        QCOMPARE(form->ADOQuery1->RecordCount(), all);
    }

    // ---- Placement ---------------------------------------------------------

    void placementKeepsTheTopLeftOnASmallScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("fits: centred") << QRect(0, 0, 1280, 900) << QPoint(330, 121);
        QTest::newRow("fits, panel on top: centred below it") << QRect(0, 32, 1280, 868) << QPoint(330, 137);
        QTest::newRow("exactly fits") << QRect(0, 0, 619, 657) << QPoint(0, 0);
        // 1280 × 900 at a scale factor of 2, a panel of 24 at the top.
        QTest::newRow("too low: top at the area's top") << QRect(0, 24, 640, 426) << QPoint(10, 24);
        QTest::newRow("too narrow and too low") << QRect(0, 0, 600, 400) << QPoint(0, 0);
        QTest::newRow("second screen, too low") << QRect(1280, 100, 800, 500) << QPoint(1370, 100);
        QTest::newRow("too narrow, left of the origin") << QRect(-600, 0, 600, 800) << QPoint(-600, 71);
    }

    void placementKeepsTheTopLeftOnASmallScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, position);
        const QSize window(619, 657);
        QCOMPARE(initialWindowPosition(available, window), position);
        // The caption is on the screen whatever the size.
        QVERIFY(available.contains(initialWindowPosition(available, window)));
    }
};

BENCAO_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
