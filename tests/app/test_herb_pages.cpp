// SPDX-License-Identifier: MIT
// The pages 按药查方 and 方剂对比 driven as a user drives them: built when
// first shown, named for a screen reader, reached and worked by the keyboard
// alone; a query by Enter, a formula opened on the catalogue page (also when
// that page's result lacks it), the check area never empty, two known
// formulas compared as a table read by cell and copied, a clipboard that
// refuses, a picker resolved by pinyin, results spoken without the focus
// moving; a formula checked by its own grams from the catalogue page and
// from the list, each herb's facts shown and spoken, what was not
// understood said first and whole, a paste of any length read, and
// formulas whose composition could not be deciphered said on both pages.
#include "FormFixture.h"
#include "platform/widgets/Announcer.h"

#include "app/AnnouncementLine.h"
#include "app/FormulaComparePage.h"
#include "app/FormulaHitsModel.h"
#include "app/HerbFactsPanel.h"
#include "app/HerbSearchPage.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/WindowActions.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int HerbSearchTab = 2;
constexpr int FormulaCompareTab = 3;

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

HerbSearchPage *herbSearchPage(TForm1 &form)
{
    showTab(form, HerbSearchTab);
    HerbSearchPage *page = form.herbSearchPage();
    if (page && !QTest::qWaitFor([page] { return page->progressBar()->isHidden(); }, 30000))
        qWarning("the herb index was not built");
    return page;
}

FormulaComparePage *formulaComparePage(TForm1 &form)
{
    showTab(form, FormulaCompareTab);
    FormulaComparePage *page = form.formulaComparePage();
    if (page && !QTest::qWaitFor([page] { return page->progressBar()->isHidden(); }, 30000))
        qWarning("the herb index was not built");
    return page;
}

void query(HerbSearchPage &page, const QString &text)
{
    page.queryBox()->setFocus();
    page.queryBox()->setText(text);
    QTest::keyClick(page.queryBox(), Qt::Key_Return);
}

QStringList listedNames(HerbSearchPage &page)
{
    QStringList names;
    for (int row = 0; row < page.formulas()->rowCount(); ++row)
        names << page.formulas()->index(row, 0).data().toString();
    return names;
}

// The accessibility events raised while `action` runs.
struct RaisedEvent
{
    QAccessible::Event type;
    QObject *object;
    QString name;
};

QList<RaisedEvent> eventsDuring(const std::function<void()> &action)
{
    static QList<RaisedEvent> *raised = nullptr;
    QList<RaisedEvent> events;
    raised = &events;
    // Offscreen, no reader is attached: the platform's accessibility is
    // made active as a reader's bridge makes it (Qt's own tests do so).
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    platform->setActive(true);
    QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        QAccessibleInterface *target = event->accessibleInterface();
        raised->append({event->type(), event->object(), target ? target->text(QAccessible::Name) : QString()});
    });
    action();
    QAccessible::installUpdateHandler(nullptr);
    platform->setActive(false);
    raised = nullptr;
    return events;
}

// The focus's way around the shown page from the tab strip, by Tab, until it
// comes back to the strip.
QList<QWidget *> tabCycle(TForm1 &form)
{
    QTest::qWait(0);
    QList<QWidget *> visited;
    form.PageControl1->tabBar()->setFocus();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == form.PageControl1->tabBar())
            break;
        visited << QApplication::focusWidget();
    }
    return visited;
}

void choose(QComboBox *picker, const QString &typed)
{
    picker->setFocus();
    picker->lineEdit()->clear();
    typeText(picker, typed);
    QTest::keyClick(picker, Qt::Key_Escape); // the completion list closes, the text stays
    picker->setEditText(typed);
    QTest::keyClick(picker, Qt::Key_Return);
}

} // namespace

class TestHerbPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> fixture;

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    void cleanup() { fixture.reset(); }

    void pagesAreBuiltWhenFirstShown()
    {
        auto form = fixture->startShown();
        QCOMPARE_GE(form->PageControl1->count(), 4); // and the pages after them
        QCOMPARE(form->PageControl1->tabText(HerbSearchTab), u"按药查方"_s);
        QCOMPARE(form->PageControl1->tabText(FormulaCompareTab), u"方剂对比"_s);
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QVERIFY(!form->herbSearchPage());
        QVERIFY(!form->formulaComparePage());
        HerbSearchPage *search = herbSearchPage(*form);
        QVERIFY(search);
        QVERIFY(!form->formulaComparePage());
        QVERIFY(formulaComparePage(*form));
        // The same page area as the catalogue page's.
        QCOMPARE(search->size(), form->GroupBox1->size());
        QTRY_COMPARE(form->formulaComparePage()->size(), QSize(611, 441));
    }

    void controlsAreNamedForAScreenReader()
    {
        auto form = fixture->startShown();
        HerbSearchPage *search = herbSearchPage(*form);
        FormulaComparePage *compare = formulaComparePage(*form);
        const QList<std::pair<QWidget *, QString>> named{
            {search->queryBox(), u"药物查询"_s},        {search->formulaList(), u"含这些药物的方剂"_s},
            {search->checkArea(), u"配伍与用量提示"_s}, {search->queryButton(), u"查询"_s},
            {compare->firstPicker(), u"方剂甲"_s},      {compare->secondPicker(), u"方剂乙"_s},
            {compare->comparisonView(), u"组成对比"_s}, {compare->copyButton(), u"复制"_s}};
        for (const auto &[widget, name] : named)
            QCOMPARE(accessibleName(widget), name);
        QVERIFY(search->checkNotice()->text().contains(u"参考"_s));
    }

    void tabReachesEveryControlInOrder()
    {
        auto form = fixture->startShown();
        HerbSearchPage *search = herbSearchPage(*form);
        const QList<QWidget *> buttons{form->Button_Close, form->Button_Updata, form->Button_Web, form->Button1};
        QCOMPARE(tabCycle(*form), search->focusOrder() + buttons);
        FormulaComparePage *compare = formulaComparePage(*form);
        QCOMPARE(tabCycle(*form), compare->focusOrder() + buttons);
    }

    void enterInTheQueryBoxQueries()
    {
        auto form = fixture->startShown();
        // The catalogue's search button is the default button: Enter on the
        // herb page must not reach it.
        form->searchkeyword->setFocus();
        const QString status = form->StatusBar1->PanelText(0);
        HerbSearchPage *page = herbSearchPage(*form);
        query(*page, u"桂枝 芍药 -麻黄"_s);
        const QStringList names = listedNames(*page);
        QVERIFY2(names.contains(u"桂枝汤"_s), qPrintable(names.join(u' ')));
        QVERIFY(!names.contains(u"麻黄汤"_s));
        // A screen reader reads the new result from the line's name.
        QVERIFY(page->announcementLine()->announcement().contains(u"读作：桂枝"_s));
        QVERIFY(!page->checkArea()->toPlainText().isEmpty());
        QCOMPARE(form->StatusBar1->PanelText(0), status);
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void checkAreaIsNeverEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QString();
        QTest::newRow("one herb") << u"桂枝"_s;
        QTest::newRow("十八反") << u"甘草 甘遂"_s;
        QTest::newRow("unknown") << u"无此药"_s;
        QTest::newRow("separators only") << u"、，, "_s;
    }

    void checkAreaIsNeverEmpty()
    {
        QFETCH(QString, text);
        auto form = fixture->startShown();
        HerbSearchPage *page = herbSearchPage(*form);
        QVERIFY(!page->checkArea()->toPlainText().trimmed().isEmpty());
        query(*page, text);
        QVERIFY(!page->checkArea()->toPlainText().trimmed().isEmpty());
        QVERIFY(!accessibleName(page->announcementLine()).isEmpty());
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void aFormulaOpensOnTheCataloguePage_data()
    {
        QTest::addColumn<QString>("catalogueSearch"); // what the catalogue page shows first
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("listing, Enter") << QString() << false;
        QTest::newRow("listing, double click") << QString() << true;
        QTest::newRow("search holding it") << u"桂枝"_s << false;
        QTest::newRow("search lacking it") << u"小柴胡"_s << false;
    }

    void aFormulaOpensOnTheCataloguePage()
    {
        QFETCH(QString, catalogueSearch);
        QFETCH(bool, byDoubleClick);
        auto form = fixture->startShown();
        const int all = form->ADOQuery1->RecordCount();
        if (!catalogueSearch.isEmpty()) {
            form->searchkeyword->setText(catalogueSearch);
            QTest::mouseClick(form->Button_Search, Qt::LeftButton);
        }
        const bool heldBefore = form->ADOQuery1->Locate(u"方名"_s, u"桂枝汤"_s);
        form->ADOQuery1->SetRecNo(0);
        HerbSearchPage *page = herbSearchPage(*form);
        query(*page, u"桂枝 芍药 生姜 大枣"_s);
        const int row = int(listedNames(*page).indexOf(u"桂枝汤"_s));
        QVERIFY(row >= 0);
        page->formulaList()->setFocus();
        page->formulaList()->setCurrentIndex(page->formulas()->index(row, 0));
        if (byDoubleClick) {
            const QRect cell = page->formulaList()->visualRect(page->formulaList()->model()->index(row, 0));
            QTest::mouseClick(page->formulaList()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(page->formulaList()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        } else {
            QTest::keyClick(page->formulaList(), Qt::Key_Return);
        }
        QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
        QCOMPARE(form->ADOQuery1->FieldText(1), u"桂枝汤"_s);
        QVERIFY2(form->Memo_Info->Text().contains(u"【方名】桂枝汤"_s), qPrintable(form->Memo_Info->Text().left(40)));
        QCOMPARE(QApplication::focusWidget(), form->DBGrid1);
        if (!heldBefore) // refreshed as 刷新 does
            QCOMPARE(form->StatusBar1->PanelText(0), u"共%1条信息"_s.arg(all));
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void twoKnownFormulasAreComparedAndCopied_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("names") << u"麻黄汤"_s << u"桂枝汤"_s;
        QTest::newRow("traditional") << u"麻黃湯"_s << u"桂枝湯"_s;
        QTest::newRow("pinyin") << u"mahuangtang"_s << u"gzt"_s;
    }

    void twoKnownFormulasAreComparedAndCopied()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto form = fixture->startShown();
        FormulaComparePage *page = formulaComparePage(*form);
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{u"请选择两个方剂再复制！"_s});

        choose(page->firstPicker(), first);
        choose(page->secondPicker(), second);
        QCOMPARE(page->firstPicker()->currentText(), u"麻黄汤"_s);
        QCOMPARE(page->secondPicker()->currentText(), u"桂枝汤"_s);
        const QString text = page->comparisonText();
        // 麻黄汤: 麻黄 桂枝 杏仁 炙甘草; 桂枝汤: 桂枝 芍药 炙甘草 生姜 大枣.
        const qsizetype both = text.indexOf(u"两方共有："_s), onlyA = text.indexOf(u"仅麻黄汤有："_s),
                        onlyB = text.indexOf(u"仅桂枝汤有："_s), actions = text.indexOf(u"功用："_s);
        QVERIFY2(both >= 0 && both < onlyA && onlyA < onlyB && onlyB < actions, qPrintable(text));
        const auto section = [&](qsizetype from, qsizetype to) { return text.mid(from, to - from); };
        QVERIFY2(section(both, onlyA).contains(u"桂枝："_s) && section(both, onlyA).contains(u"炙甘草："_s),
                 qPrintable(text));
        QVERIFY(section(onlyA, onlyB).contains(u"麻黄"_s) && section(onlyA, onlyB).contains(u"杏仁"_s));
        QVERIFY(section(onlyB, actions).contains(u"芍药"_s) && section(onlyB, actions).contains(u"大枣"_s));
        QVERIFY(text.contains(u"解肌发表，调和营卫。"_s));
        QVERIFY(accessibleName(page->announcementLine()).contains(u"两方共有2味"_s));
        // As a table read by cell, each cell with its column.
        int peony = -1;
        for (int row = 0; row < page->comparison()->rowCount(); ++row)
            if (page->comparison()->index(row, 0).data().toString() == u"芍药"_s)
                peony = row;
        QVERIFY(peony >= 0);
        const QStringList read = cellsRead(page->comparisonView(), peony);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[0], u"药物: 芍药"_s);
        QCOMPARE(read[1], u"甲：麻黄汤: —"_s);
        QVERIFY2(read[2].startsWith(u"乙：桂枝汤: "_s) && read[2].size() > 7, qPrintable(read.join(u" | "_s)));

        page->copyButton()->setFocus();
        QTest::keyClick(page->copyButton(), Qt::Key_Space);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(fixture->takeMessages(), QStringList{u"该信息已经拷贝到剪切板."_s});
    }

    void oneEnterInTheCompletionListCompares_data()
    {
        QTest::addColumn<bool>("selectFirst");
        QTest::newRow("a suggestion selected") << true;
        QTest::newRow("the typed name kept") << false;
    }

    void oneEnterInTheCompletionListCompares()
    {
        QFETCH(bool, selectFirst);
        auto form = fixture->startShown();
        FormulaComparePage *page = formulaComparePage(*form);
        choose(page->secondPicker(), u"桂枝汤"_s);
        QComboBox *first = page->firstPicker();
        first->setFocus();
        first->lineEdit()->clear();
        typeText(first, selectFirst ? u"mahuangt"_s : u"麻黄汤"_s);
        QAbstractItemView *list = first->completer()->popup();
        QTRY_VERIFY(list->isVisible());
        if (selectFirst)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(first->currentText(), u"麻黄汤"_s);
        QVERIFY2(page->comparisonText().contains(u"仅麻黄汤有："_s), qPrintable(page->comparisonText()));
    }

    void anUnknownFormulaIsSaidSo()
    {
        auto form = fixture->startShown();
        FormulaComparePage *page = formulaComparePage(*form);
        choose(page->firstPicker(), u"无此方"_s);
        QCOMPARE(accessibleName(page->announcementLine()), u"没有找到方剂“无此方”。"_s);
        QVERIFY(page->comparisonText().isEmpty());
        QCOMPARE(fixture->takeMessages(), QStringList());
    }
    // ---- Copying -----------------------------------------------------------

    void copyTellsWhetherTheClipboardTookIt_data()
    {
        QTest::addColumn<bool>("comparePage"); // else the catalogue page's 复制
        QTest::addColumn<bool>("refuses");
        QTest::newRow("方剂对比, taken") << true << false;
        QTest::newRow("方剂对比, refused") << true << true;
        QTest::newRow("信息管理, taken") << false << false;
        QTest::newRow("信息管理, refused") << false << true;
    }

    void copyTellsWhetherTheClipboardTookIt()
    {
        QFETCH(bool, comparePage);
        QFETCH(bool, refuses);
        auto form = fixture->startShown();
        QPushButton *copy = form->Button_Copy;
        if (comparePage) {
            FormulaComparePage *page = formulaComparePage(*form);
            choose(page->firstPicker(), u"麻黄汤"_s);
            choose(page->secondPicker(), u"桂枝汤"_s);
            QVERIFY(!page->comparisonText().isEmpty());
            copy = page->copyButton();
        } else {
            clickCell(*form, 0, 1);
            QVERIFY(!form->Memo_Info->Text().isEmpty());
        }
        QGuiApplication::clipboard()->setText(u"held before"_s);
        setClipboardRefusesForTests(refuses);
        QTest::mouseClick(copy, Qt::LeftButton);
        setClipboardRefusesForTests(false);
        QCOMPARE(fixture->takeMessages(), QStringList{refuses ? ClipboardRefusedText : u"该信息已经拷贝到剪切板."_s});
        QCOMPARE(QGuiApplication::clipboard()->text() == u"held before"_s, refuses);
    }

    // ---- Choosing ----------------------------------------------------------

    // A comparison shown, then one picker changed so that it names no
    // formula: nothing of the old comparison stays to be read or copied; the
    // picker set back shows it again.
    void aPickerNamingNoFormulaLeavesNothingStale_data()
    {
        QTest::addColumn<bool>("changeFirst");
        QTest::addColumn<QString>("changed");
        QTest::newRow("甲 a name not in the catalogue") << true << u"无此方"_s;
        QTest::newRow("乙 cleared") << false << QString();
    }

    void aPickerNamingNoFormulaLeavesNothingStale()
    {
        QFETCH(bool, changeFirst);
        QFETCH(QString, changed);
        auto form = fixture->startShown();
        FormulaComparePage *page = formulaComparePage(*form);
        choose(page->firstPicker(), u"麻黄汤"_s);
        choose(page->secondPicker(), u"桂枝汤"_s);
        const QString shown = page->comparisonText();
        QVERIFY(!shown.isEmpty());
        const QString summary = page->announcementLine()->announcement();

        QComboBox *picker = changeFirst ? page->firstPicker() : page->secondPicker();
        const QString before = picker->currentText();
        choose(picker, changed);
        QVERIFY(page->comparisonText().isEmpty());
        QCOMPARE(page->comparison()->rowCount(), 1); // the prompt alone
        QVERIFY(!page->comparison()->index(0, 0).data().toString().contains(u"麻黄"_s));
        QVERIFY(page->announcementLine()->announcement() != summary);
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{u"请选择两个方剂再复制！"_s});

        choose(picker, before);
        QCOMPARE(page->comparisonText(), shown);
        QCOMPARE(page->announcementLine()->announcement(), summary);
    }

    // Enter in a picker whose pinyin fits one formula chooses it; fitting
    // several, it opens the list of them.
    void enterOnTypedPinyinChoosesOrLists_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen"); // empty: several fit
        QTest::newRow("xjzt") << u"xjzt"_s << u"小建中汤"_s;
        QTest::newRow("gzt") << u"gzt"_s << u"桂枝汤"_s;
        QTest::newRow("XJZT") << u"XJZT"_s << u"小建中汤"_s;
        QTest::newRow("dch") << u"dch"_s << QString();
    }

    void enterOnTypedPinyinChoosesOrLists()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        auto form = fixture->startShown();
        FormulaComparePage *page = formulaComparePage(*form);
        QComboBox *picker = page->firstPicker();
        choose(picker, typed);
        if (!chosen.isEmpty()) {
            QCOMPARE(picker->currentText(), chosen);
            QCOMPARE(picker->itemText(picker->currentIndex()), chosen);
            return;
        }
        QCOMPARE(picker->currentText(), typed);
        QVERIFY2(!page->announcementLine()->announcement().contains(u"没有找到"_s),
                 qPrintable(page->announcementLine()->announcement()));
        QCompleter *completer = picker->completer();
        QTRY_VERIFY(completer->popup()->isVisible());
        QVERIFY(completer->completionCount() >= 2);
    }

    // ---- Checking a formula ------------------------------------------------

    // Ctrl+K in the grid checks the current record; in the description, the
    // formula it describes (here not the current record); in the list of
    // 按药查方, and its button, the selected formula. Each by its own grams.
    void aFormulaIsCheckedByItsOwnGrams_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("said");  // how the line under the query box begins
        QTest::addColumn<QString>("found"); // a line of the check
        const QString mahuang = u"按方剂“麻黄汤”组成检查：麻黄 9g、桂枝 6g、杏仁 6g、炙甘草 3g。"_s;
        const QString compared = u"【说明】已比较用量的"_s; // not "未输入剂量"
        QTest::newRow("grid") << u"grid"_s << u"麻黄汤"_s << mahuang << compared;
        QTest::newRow("description") << u"description"_s << u"麻黄汤"_s << mahuang << compared;
        QTest::newRow("list, Ctrl+K") << u"list"_s << u"麻黄汤"_s << mahuang << compared;
        QTest::newRow("list, 检查此方") << u"button"_s << u"麻黄汤"_s << mahuang << compared;
        QTest::newRow("above the range") << u"grid"_s << u"肾气丸"_s << u"按方剂“肾气丸”组成检查：干地黄 24g、"_s
                                         << u"24g，超出药典用量"_s;
    }

    void aFormulaIsCheckedByItsOwnGrams()
    {
        QFETCH(QString, from);
        QFETCH(QString, formula);
        QFETCH(QString, said);
        QFETCH(QString, found);
        auto form = fixture->startShown();
        HerbSearchPage *page = nullptr;
        if (from == u"grid" || from == u"description") {
            QVERIFY(form->ADOQuery1->Locate(u"方名"_s, formula));
            form->DBGrid1->setFocus();
            if (from == u"description") {
                QTest::keyClick(form->DBGrid1, Qt::Key_Return, Qt::ControlModifier); // described
                QTest::keyClick(form->DBGrid1, Qt::Key_Down);                        // another current record
                form->Memo_Info->setFocus();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(form->PageControl1->currentIndex(), HerbSearchTab);
            page = form->herbSearchPage();
            QCOMPARE(QApplication::focusWidget(), page->checkArea());
            // Checked at once; listed again when the index is built.
            QTRY_VERIFY_WITH_TIMEOUT(page->formulas()->rowCount() > 0, 30000);
        } else {
            page = herbSearchPage(*form);
            query(*page, u"麻黄 杏仁"_s);
            const int row = int(listedNames(*page).indexOf(formula));
            QVERIFY(row >= 0);
            page->formulaList()->setFocus();
            page->formulaList()->setCurrentIndex(page->formulas()->index(row, 0));
            if (from == u"list")
                QTest::keyClick(page->formulaList(), Qt::Key_K, Qt::ControlModifier);
            else
                QTest::mouseClick(page->checkFormulaButton(), Qt::LeftButton);
        }
        QVERIFY2(page->announcementLine()->announcement().startsWith(said),
                 qPrintable(page->announcementLine()->announcement()));
        const QString check = page->checkArea()->toPlainText();
        QVERIFY2(check.contains(found), qPrintable(check));
        // The grams of the brackets, never a reading of 三两.
        QVERIFY2(!check.contains(u"一两约"_s), qPrintable(check));
        QVERIFY(page->formulas()->rowCount() > 0);
        QCOMPARE(page->formulas()->index(0, 0).data().toString(), formula);
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void withNoFormulaChosenCheckingSaysSo()
    {
        auto form = fixture->startShown();
        HerbSearchPage *page = herbSearchPage(*form);
        QTest::mouseClick(page->checkFormulaButton(), Qt::LeftButton);
        QVERIFY(page->announcementLine()->announcement().startsWith(u"请先查询"_s));
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    // ---- The herb itself ---------------------------------------------------

    // The herbs of the check and of the selected formula are listed; moving
    // in the list shows the herb's facts and speaks them; refilled while the
    // keyboard is elsewhere, it shows the first herb's and says nothing.
    void aHerbsFactsAreShownAndSpoken()
    {
        auto form = fixture->startShown();
        HerbSearchPage *page = herbSearchPage(*form);
        HerbFactsPanel *panel = page->factsPanel();
        page->queryBox()->setFocus();
        const QList<RaisedEvent> refilled = eventsDuring([&] { query(*page, u"附子 半夏 无此药"_s); });
        QStringList listed;
        for (const TextTableModel::Row &row : panel->herbs()->rows())
            listed << row.cells.join(u'/');
        QVERIFY2(listed.mid(0, 3) == (QStringList{u"附子/所查药物"_s, u"半夏/所查药物"_s, u"无此药/所查药物"_s}),
                 qPrintable(listed.join(u' ')));
        const QString firstFacts = panel->factsView()->toPlainText();
        QVERIFY2(firstFacts.startsWith(u"附子"_s) && firstFacts.contains(u"毒性：有毒"_s), qPrintable(firstFacts));
        QVERIFY(!announced(refilled, firstFacts.left(8)));
        // The selected formula's herbs follow the check's.
        QVERIFY(page->formulas()->rowCount() > 0);
        QVERIFY(std::any_of(panel->herbs()->rows().begin(), panel->herbs()->rows().end(), [&](const auto &row) {
            return row.cells.value(1) == page->formulas()->index(0, 0).data().toString();
        }));

        panel->herbList()->setFocus();
        const QList<RaisedEvent> moved = eventsDuring([&] { QTest::keyClick(panel->herbList(), Qt::Key_Down); });
        const QString facts = panel->factsView()->toPlainText();
        QVERIFY2(facts.startsWith(u"半夏"_s) && facts.contains(u"十八反：不宜与"_s) && facts.contains(u"依据："_s),
                 qPrintable(facts));
        QVERIFY(announced(moved, facts));
        QTest::keyClick(panel->herbList(), Qt::Key_Down);
        QVERIFY2(panel->factsView()->toPlainText().contains(u"药物表中没有此药"_s),
                 qPrintable(panel->factsView()->toPlainText()));
        QCOMPARE(accessibleName(panel->herbList()), u"所涉药物"_s);
        QCOMPARE(accessibleName(panel->factsView()), u"药物详情"_s);
    }

    // ---- The line under the query box ----------------------------------------

    // What was not understood comes first and whole, however long the rest.
    void whatWasNotUnderstoodIsShownFirstAndWhole()
    {
        auto form = fixture->startShown();
        HerbSearchPage *page = herbSearchPage(*form);
        query(*page, u"桂枝 芍药 甘草 生姜 大枣 麻黄 杏仁 附子 细辛 干姜 半夏 五味子 无此药 细辛 infg"_s);
        AnnouncementLine *line = page->announcementLine();
        const QString said = line->announcement();
        QVERIFY2(said.startsWith(u"未能识别，未作检查：无此药；剂量无法识别：细辛 infg。"_s), qPrintable(said));
        QCOMPARE(line->text(), said); // broken over rows, not elided
        QVERIFY(line->wordWrap());
        QVERIFY(line->height() >= 2 * line->fontMetrics().lineSpacing());
    }

    // A paste of any length reaches the query whole: the names past the most
    // a query reads are counted, none cut off unseen.
    void aLongPasteIsReadWhole()
    {
        auto form = fixture->startShown();
        HerbSearchPage *page = herbSearchPage(*form);
        QStringList names;
        while (names.size() * 3 < 40000)
            names << u"桂枝"_s;
        QGuiApplication::clipboard()->setText(names.join(u' '));
        page->queryBox()->setFocus();
        QTest::keySequence(page->queryBox(), QKeySequence::Paste);
        QCOMPARE(page->queryBox()->text().size(), names.join(u' ').size());
        QCOMPARE(page->queryBox()->maxLength(), std::numeric_limits<int>::max());
        QTest::keyClick(page->queryBox(), Qt::Key_Return);
        const QString said = page->announcementLine()->announcement();
        QVERIFY2(said.startsWith(u"只查前64味，其余%1味未查。"_s.arg(names.size() - 64)), qPrintable(said.left(80)));
    }

    // ---- Compositions not deciphered ---------------------------------------

    void aFormulaNotDecipheredIsSaidOnEveryPage()
    {
        auto form = fixture->startShown();
        FormFixture::exec(*form, u"UPDATE data SET 组成 = 'zz' WHERE 方名 = '麻黄汤'"_s);
        HerbSearchPage *search = herbSearchPage(*form);
        QVERIFY(search->unreadableNote()->isVisible());
        QCOMPARE(accessibleName(search->unreadableNote()), u"另有1个方剂组成无法解密，未列入：麻黄汤"_s);
        query(*search, u"麻黄 桂枝"_s);
        QVERIFY2(search->announcementLine()->announcement().contains(u"另有1个方剂组成无法解密，未列入。"_s),
                 qPrintable(search->announcementLine()->announcement()));

        FormulaComparePage *compare = formulaComparePage(*form);
        choose(compare->firstPicker(), u"麻黄汤"_s);
        choose(compare->secondPicker(), u"桂枝汤"_s);
        QCOMPARE(compare->announcementLine()->announcement(),
                 u"麻黄汤与桂枝汤：麻黄汤的组成无法解密，无从比较组成。"_s);
        const QString text = compare->comparisonText();
        QVERIFY2(text.contains(u"仅麻黄汤有：\n  组成无法解密"_s), qPrintable(text));
        QCOMPARE(compare->comparison()->index(0, 0).data().toString(),
                 u"两方共有（麻黄汤的组成无法解密，无从比较组成）"_s);

        form->PageControl1->setCurrentWidget(form->TabSheet1);
        QVERIFY(form->ADOQuery1->Locate(u"方名"_s, u"麻黄汤"_s));
        form->DBGrid1->setFocus();
        QTest::keyClick(form->DBGrid1, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(search->checkArea()->toPlainText(), u"方剂“麻黄汤”的组成无法解密，未作检查。"_s);
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    // ---- Screen reader -----------------------------------------------------

    // Whether the window's announcer was shown anew with a text beginning so:
    // a screen reader presents a notification that comes into view.
    static bool announced(const QList<RaisedEvent> &events, const QString &text)
    {
        return std::any_of(events.begin(), events.end(), [&](const RaisedEvent &event) {
            return event.type == QAccessible::ObjectShow && qobject_cast<TAnnouncement *>(event.object)
                   && event.name.startsWith(text)
                   && QAccessible::queryAccessibleInterface(event.object)->role() == QAccessible::Notification;
        });
    }

    // Refilled while the focus is in the query box, the list says nothing
    // of the focus; the result is announced as a notification shown anew,
    // and the focus stays where the keyboard is.
    void aQueryIsSpokenWithoutMovingTheFocus()
    {
        auto form = fixture->startShown();
        HerbSearchPage *page = herbSearchPage(*form);
        page->queryBox()->setFocus();
        const QList<RaisedEvent> events = eventsDuring([&] { query(*page, u"桂枝 芍药"_s); });
        QVERIFY(page->formulas()->rowCount() > 1);
        QCOMPARE(QApplication::focusWidget(), page->queryBox());
        QStringList focused;
        for (const RaisedEvent &event : events)
            if (event.type == QAccessible::Focus && event.object != page->queryBox())
                focused << QString::fromLatin1(event.object->metaObject()->className());
        QVERIFY2(focused.isEmpty(), qPrintable(focused.join(u", "_s)));
        const QString said = page->announcementLine()->announcement();
        QVERIFY(said.startsWith(u"找到"_s));
        QVERIFY(announced(events, said));

        // With the focus in the list, moving in it is reported as before.
        page->formulaList()->setFocus();
        const QList<RaisedEvent> moved = eventsDuring([&] { QTest::keyClick(page->formulaList(), Qt::Key_Down); });
        QVERIFY(std::any_of(moved.begin(), moved.end(), [&](const RaisedEvent &event) {
            return event.type == QAccessible::Focus && event.object == page->formulaList();
        }));
    }

    void aComparisonIsSpokenWithoutMovingTheFocus()
    {
        auto form = fixture->startShown();
        FormulaComparePage *page = formulaComparePage(*form);
        choose(page->firstPicker(), u"麻黄汤"_s);
        const QList<RaisedEvent> events = eventsDuring([&] { choose(page->secondPicker(), u"桂枝汤"_s); });
        QVERIFY(page->secondPicker()->hasFocus());
        for (const RaisedEvent &event : events)
            QVERIFY(event.type != QAccessible::Focus || event.object != page->comparisonView());
        QVERIFY(announced(events, u"麻黄汤与桂枝汤：两方共有2味"_s));
    }
};

BENCAO_TEST_MAIN(TestHerbPages)
#include "test_herb_pages.moc"
