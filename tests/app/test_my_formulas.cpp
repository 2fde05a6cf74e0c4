// SPDX-License-Identifier: MIT
// What the user keeps, driven through the window as a user drives it: the
// page 我的方剂 built when first shown and named for a screen reader;
// favourites added and removed by Ctrl+D wherever a formula is chosen and
// listed with 出处 and 分类; the history newest first and Alt+Left, Alt+Right
// and the mouse's buttons through it; a formula opened from the page as a
// click on its row opens it; notes saved a moment after the last key and
// when the window closes; export and import through the page; the reading
// size kept across runs; a PDF whose text reads back. A user who uses none
// of it has no file.
#include "FormFixture.h"

#include "app/AnnouncementLine.h"
#include "app/FormulaHitsModel.h"
#include "app/HerbSearchPage.h"
#include "app/MyFormulasPage.h"
#include "app/NoteEditor.h"
#include "app/PrintDialog.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "catalogue/CatalogueSchema.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/widgets/Announcer.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Memo.h"
#include "tests/support/WindowActions.h"
#include "userdata/Favourites.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"
#include "userdata/UserFilePath.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int MyFormulasTab = 4;

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString announced(TForm1 &form)
{
    auto *announcement = form.findChild<TAnnouncement *>();
    return announcement ? announcement->Text() : QString();
}

MyFormulasPage *myFormulasPage(TForm1 &form)
{
    showTab(form, MyFormulasTab);
    MyFormulasPage *page = form.myFormulasPage();
    // A page built while its tab is shown appears once the events are in.
    if (page && !QTest::qWaitFor([page] { return page->isVisible(); }))
        qWarning("the page was not shown");
    return page;
}

// Shows a row's description as a click on its cell does; returns its 方名.
QString view(TForm1 &form, int row)
{
    waitOutDoubleClick();
    clickCell(form, row, 1);
    return form.ADOQuery1->FieldText(NameColumn);
}

QStringList keys(const TextTableModel *model)
{
    QStringList names;
    for (const TextTableModel::Row &row : model->rows())
        names << row.key.toString();
    return names;
}

QString storedNote(const QString &name)
{
    UserFile file(userFilePath());
    return Notes(file).text(name);
}

} // namespace

class TestMyFormulas : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> fixture;
    std::unique_ptr<QTemporaryDir> data;
    QStringList chosenFiles; // what the file dialogs answer, in turn
    QList<TFileDialogRequest> fileRequests;

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(u"chengxin-bencao"_s); }

    void init()
    {
        fixture = std::make_unique<FormFixture>();
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data->path().toLocal8Bit());
#ifdef Q_OS_WIN
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(userFilePath());
#endif
        chosenFiles.clear();
        fileRequests.clear();
        setFileChooser([this](const TFileDialogRequest &request) {
            fileRequests << request;
            return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
        });
    }

    void cleanup()
    {
        setFileChooser({});
        fixture.reset();
        data.reset();
    }

    void pageIsBuiltWhenFirstShownAndNoFileIsMadeUnused()
    {
        auto form = fixture->startShown();
        QCOMPARE(form->PageControl1->tabText(MyFormulasTab), u"我的方剂"_s);
        QVERIFY(!form->myFormulasPage());
        const QString first = view(*form, 0), second = view(*form, 1);
        MyFormulasPage *page = myFormulasPage(*form);
        QVERIFY(page);
        QCOMPARE(page->size(), form->GroupBox1->size());
        QCOMPARE(accessibleName(page), u"我的方剂"_s);
        QCOMPARE(accessibleName(page->favouriteList()), u"收藏的方剂"_s);
        QCOMPARE(accessibleName(page->historyList()), u"最近查看"_s);
        QCOMPARE(accessibleName(page->noteEditor()), u"方剂笔记"_s);
        QCOMPARE(accessibleName(page->keepHistoryBox()), u"保留查看记录"_s);
        QCOMPARE(keys(page->history()), QStringList({second, first}));
        // Tab reaches every control of the page in order.
        QList<QWidget *> visited;
        for (int i = 0; i < int(page->focusOrder().size()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, page->focusOrder());
        // Viewing, the page and its history kept in memory wrote nothing.
        QVERIFY(!QFileInfo::exists(userFilePath()));
        QCOMPARE(form->size(), QSize(619, 627));
    }

    void ctrlDTogglesTheFormulaChosen_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("grid") << u"grid"_s;
        QTest::newRow("keyword box") << u"keyword"_s;
        QTest::newRow("description") << u"description"_s;
        QTest::newRow("我的方剂's history") << u"history"_s;
    }

    void ctrlDTogglesTheFormulaChosen()
    {
        QFETCH(QString, where);
        auto form = fixture->startShown();
        const QString name = view(*form, 2);
        const QString source = form->ADOQuery1->FieldText(SourceColumn);
        const QString category = form->ADOQuery1->FieldText(CategoryColumn);
        QWidget *target = where == u"keyword"_s       ? static_cast<QWidget *>(form->searchkeyword)
                          : where == u"description"_s ? static_cast<QWidget *>(form->Memo_Info)
                                                      : form->DBGrid1;
        if (where == u"history"_s) {
            MyFormulasPage *page = myFormulasPage(*form);
            page->historyList()->setFocus();
            page->historyList()->setCurrentIndex(page->history()->index(0, 0));
            target = page->historyList();
        }
        target->setFocus();
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(announced(*form), u"已收藏“%1”"_s.arg(name));
        {
            UserFile file(userFilePath());
            QVERIFY(Favourites(file).contains(name));
        }
        MyFormulasPage *page = myFormulasPage(*form);
        QCOMPARE(page->favourites()->rows().size(), std::size_t(1));
        const QStringList cells = page->favourites()->rows().front().cells;
        QCOMPARE(cells.mid(0, 3), QStringList({name, source, category}));
        if (where != u"history"_s)
            showTab(*form, 0);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(announced(*form), u"已取消收藏“%1”"_s.arg(name));
        QCOMPARE(myFormulasPage(*form)->favourites()->rowCount(), 0);
    }

    void herbSearchListTakesCtrlDAndItsContextAction()
    {
        auto form = fixture->startShown();
        showTab(*form, 2);
        HerbSearchPage *search = form->herbSearchPage();
        QVERIFY(QTest::qWaitFor([search] { return search->progressBar()->isHidden(); }, 30000));
        search->queryBox()->setFocus();
        search->queryBox()->setText(u"桂枝"_s);
        QTest::keyClick(search->queryBox(), Qt::Key_Return);
        QVERIFY(search->formulas()->rowCount() > 1);
        search->formulaList()->setFocus();
        const QString name = search->formulas()->index(0, 0).data().toString();
        QTest::keyClick(search->formulaList(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(announced(*form), u"已收藏“%1”"_s.arg(name));
        // The same action in the list's context menu.
        QCOMPARE(search->formulaList()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(search->formulaList()->actions().size(), 1);
        search->formulaList()->actions().front()->trigger();
        QCOMPARE(announced(*form), u"已取消收藏“%1”"_s.arg(name));
    }

    void historyIsNewestFirstAndBrowsedByAltArrowsAndMouseButtons()
    {
        auto form = fixture->startShown();
        const QString a = view(*form, 0), b = view(*form, 1), c = view(*form, 2);
        view(*form, 0); // viewed again: to the top
        MyFormulasPage *page = myFormulasPage(*form);
        QCOMPARE(keys(page->history()), QStringList({a, c, b}));
        showTab(*form, 0);
        form->DBGrid1->setFocus();
        const auto shownName = [&] { return form->Memo_Info->toPlainText(); };
        QTest::keyClick(form->DBGrid1, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(form->ADOQuery1->FieldText(NameColumn), c);
        QVERIFY(shownName().contains(c));
        QTest::mouseClick(form->DBGrid1->viewport(), Qt::BackButton, Qt::NoModifier,
                          form->DBGrid1->viewport()->rect().center());
        QCOMPARE(form->ADOQuery1->FieldText(NameColumn), b);
        QTest::keyClick(form->DBGrid1, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(form->ADOQuery1->FieldText(NameColumn), b);
        QCOMPARE(announced(*form), u"已是最早查看的方剂。"_s);
        QTest::mouseClick(form->Memo_Info->viewport(), Qt::ForwardButton);
        QCOMPARE(form->ADOQuery1->FieldText(NameColumn), c);
        QTest::keyClick(form->DBGrid1, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(form->ADOQuery1->FieldText(NameColumn), a);
        // Moving through it leaves its order.
        page = myFormulasPage(*form);
        QCOMPARE(keys(page->history()), QStringList({a, c, b}));
    }

    void historyKeptAcrossRunsOnlyWhenTurnedOn()
    {
        QString a, b;
        {
            auto form = fixture->startShown();
            a = view(*form, 0);
            MyFormulasPage *page = myFormulasPage(*form);
            page->keepHistoryBox()->setFocus();
            QTest::keyClick(page->keepHistoryBox(), Qt::Key_Space);
            QVERIFY(page->keepHistoryBox()->isChecked());
            showTab(*form, 0);
            b = view(*form, 1);
        }
        auto form = fixture->startShown();
        MyFormulasPage *page = myFormulasPage(*form);
        QVERIFY(page->keepHistoryBox()->isChecked());
        QCOMPARE(keys(page->history()), QStringList({b, a}));
        QTest::keyClick(page->keepHistoryBox(), Qt::Key_Space);
        form.reset();
        form = fixture->startShown();
        QCOMPARE(keys(myFormulasPage(*form)->history()), QStringList());
    }

    void openingFromThePageIsAClickOnTheRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("favourite");
        QTest::newRow("Enter, favourites") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter, history") << int(Qt::Key_Return) << false;
        QTest::newRow("double click, favourites") << 0 << true;
    }

    void openingFromThePageIsAClickOnTheRow()
    {
        QFETCH(int, key);
        QFETCH(bool, favourite);
        auto form = fixture->startShown();
        const QString name = view(*form, 3);
        const QString description = form->Memo_Info->toPlainText();
        QTest::keyClick(form->DBGrid1, Qt::Key_D, Qt::ControlModifier);
        // A search whose result lacks it: the page is refreshed first.
        const QString other = view(*form, 0);
        QVERIFY(!searchFor(*form, other).contains(name));
        fixture->takeMessages();
        MyFormulasPage *page = myFormulasPage(*form);
        ResultTable *list = favourite ? page->favouriteList() : page->historyList();
        TextTableModel *model = favourite ? page->favourites() : page->history();
        const int row = int(keys(model).indexOf(name));
        QVERIFY(row >= 0);
        list->setFocus();
        list->setCurrentIndex(model->index(row, 0));
        if (key)
            QTest::keyClick(list, Qt::Key(key));
        else {
            const QPoint cell = list->visualRect(model->index(row, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        }
        QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
        QCOMPARE(QApplication::focusWidget(), form->DBGrid1);
        QCOMPARE(form->ADOQuery1->FieldText(NameColumn), name);
        QCOMPARE(form->Memo_Info->toPlainText(), description);
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void notesAreSavedAMomentAfterTypingAndWhenTheWindowCloses()
    {
        auto form = fixture->startShown();
        const QString name = view(*form, 1);
        MyFormulasPage *page = myFormulasPage(*form);
        page->historyList()->setFocus();
        page->historyList()->setCurrentIndex(page->history()->index(0, 0));
        QCOMPARE(page->noteEditor()->formula(), name);
        page->noteEditor()->setFocus();
        typeText(page->noteEditor(), u"调和营卫"_s);
        QTest::keyClick(page->noteEditor(), Qt::Key_Return);
        typeText(page->noteEditor(), u"第二行"_s);
        // Not at every key: a moment after the last.
        QCOMPARE(storedNote(name), QString());
        QTRY_COMPARE(storedNote(name), u"调和营卫\n第二行"_s);
        QCOMPARE(page->history()->rows().front().cells.value(3), u"有"_s);
        QCOMPARE(page->noteEditor()->formula(), name);
        QCOMPARE(QApplication::focusWidget(), page->noteEditor());
        // Typed just before the window closes: kept.
        typeText(page->noteEditor(), u"。"_s);
        QVERIFY(page->noteEditor()->isPending());
        form->close();
        QCOMPARE(storedNote(name), u"调和营卫\n第二行。"_s);
        form.reset();
        form = fixture->startShown();
        view(*form, 1);
        page = myFormulasPage(*form);
        page->historyList()->setCurrentIndex(page->history()->index(0, 0));
        QCOMPARE(page->noteEditor()->toPlainText(), u"调和营卫\n第二行。"_s);
    }

    void aNoteThatCannotBeSavedIsSaidAndKept()
    {
        // A file from a newer version is opened read-only: nothing is written.
        QVERIFY(QDir().mkpath(QFileInfo(userFilePath()).absolutePath()));
        {
            SqliteDatabase db(userFilePath(), SqliteDatabase::Mode::Create);
            db.exec(u"CREATE TABLE favourite(name TEXT PRIMARY KEY, added_at INTEGER);"
                    u"CREATE TABLE history(name TEXT PRIMARY KEY, viewed_at INTEGER, turn INTEGER);"
                    u"CREATE TABLE note(name TEXT PRIMARY KEY, body TEXT, changed_at INTEGER);"
                    u"CREATE TABLE setting(key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 99"_s);
        }
        auto form = fixture->startShown();
        view(*form, 1);
        const QString name = view(*form, 2);
        MyFormulasPage *page = myFormulasPage(*form);
        QVERIFY(fixture->takeMessages().join(u' ').contains(u"只读"_s));
        page->historyList()->setCurrentIndex(page->history()->index(0, 0));
        page->noteEditor()->setFocus();
        typeText(page->noteEditor(), u"未能保存的笔记"_s);
        QVERIFY(page->noteEditor()->flush() == false);
        QVERIFY2(page->announcementLine()->announcement().contains(u"无法保存笔记"_s),
                 qPrintable(page->announcementLine()->announcement()));
        QVERIFY(page->noteEditor()->isPending());
        QCOMPARE(page->noteEditor()->toPlainText(), u"未能保存的笔记"_s);
        // Choosing another formula keeps this one's text in the editor.
        page->historyList()->setFocus();
        QTest::keyClick(page->historyList(), Qt::Key_Down);
        QCOMPARE(page->historyList()->currentIndex().row(), 1);
        QCOMPARE(page->noteEditor()->formula(), name);
        QCOMPARE(page->noteEditor()->toPlainText(), u"未能保存的笔记"_s);
        // Closing asks first: Cancel keeps the window and the text.
        fixture->answers.push_back(TModalResult::Cancel);
        form->close();
        QVERIFY(form->isVisible());
        QCOMPARE(fixture->takeMessages().size(), 1);
        fixture->answers.push_back(TModalResult::Ok);
        form->close();
        QVERIFY(!form->isVisible());
    }

    void exportAndImportThroughThePage()
    {
        auto form = fixture->startShown();
        const QString name = view(*form, 2);
        QTest::keyClick(form->DBGrid1, Qt::Key_D, Qt::ControlModifier);
        MyFormulasPage *page = myFormulasPage(*form);
        QCOMPARE(page->noteEditor()->formula(), name);
        page->noteEditor()->setFocus();
        typeText(page->noteEditor(), u"笔记 #1: 见原书"_s);
        const QString exported = data->filePath(u"收藏.txt"_s);
        chosenFiles << exported;
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QCOMPARE(fileRequests.back().kind, TFileDialogKind::Save);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(u"方名: "_s + name) && text.contains(u"笔记: 笔记 #1: 见原书"_s), qPrintable(text));
        // Removed here, then imported back: merged.
        page->favouriteList()->setFocus();
        QTest::keyClick(page->favouriteList(), Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE(page->favourites()->rowCount(), 0);
        chosenFiles << exported;
        QTest::mouseClick(page->importButton(), Qt::LeftButton);
        QCOMPARE(fileRequests.back().kind, TFileDialogKind::Open);
        QVERIFY2(announced(*form).contains(u"新增收藏 1 个"_s), qPrintable(announced(*form)));
        QCOMPARE(keys(page->favourites()), QStringList({name}));
        QCOMPARE(page->favourites()->rows().front().cells.value(4), u"笔记 #1: 见原书"_s);
        // A bad line is named and imports nothing.
        const QString bad = data->filePath(u"坏.txt"_s);
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write(u"方名: 新方\n收藏: 是\n\n方名: 又一方\n笔记: a\\qb\n"_s.toUtf8());
        badFile.close();
        chosenFiles << bad;
        fixture->takeMessages();
        QTest::mouseClick(page->importButton(), Qt::LeftButton);
        const QStringList messages = fixture->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().contains(u"坏.txt:5"_s), qPrintable(messages.front()));
        QCOMPARE(keys(page->favourites()), QStringList({name}));
        // Cancelled dialogs change nothing.
        QTest::mouseClick(page->importButton(), Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList());
    }

    void readingSizeIsKeptAcrossRuns()
    {
        {
            auto form = fixture->startShown();
            view(*form, 0);
            QCOMPARE(form->Memo_Info->font().pixelSize(), 16);
            form->DBGrid1->setFocus();
            QTest::keyClick(form->DBGrid1, Qt::Key_Equal, Qt::ControlModifier);
            QCOMPARE(form->Memo_Info->font().pixelSize(), 18); // 110 %
            QCOMPARE(announced(*form), u"阅读字号：110%"_s);
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 240), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form->Memo_Info->viewport(), &wheel);
            QCOMPARE(form->Memo_Info->font().pixelSize(), 21); // 130 %
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(form->DBGrid1, Qt::Key_Equal, Qt::ControlModifier);
            QCOMPARE(form->Memo_Info->font().pixelSize(), 32); // 200 % at most
            QCOMPARE(form->size(), QSize(619, 627));
            QTest::keyClick(form->DBGrid1, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(announced(*form), u"阅读字号：190%"_s);
        }
        auto form = fixture->startShown();
        QCOMPARE(form->Memo_Info->font().pixelSize(), 16); // nothing read at start-up
        view(*form, 0);
        QCOMPARE(form->Memo_Info->font().pixelSize(), 30);
        MyFormulasPage *page = myFormulasPage(*form);
        QCOMPARE(page->noteEditor()->font().pixelSize(), 30);
        QTest::keyClick(page->noteEditor(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(page->noteEditor()->font().pixelSize(), 16);
        QCOMPARE(form->Memo_Info->font().pixelSize(), 16);
    }

    void pdfOfTheDescriptionReadsBack()
    {
        const QString reader = QStandardPaths::findExecutable(u"pdftotext"_s);
        auto form = fixture->startShown();
        const QString name = view(*form, 0);
        const QString source = form->ADOQuery1->FieldText(SourceColumn);
        const QString pdf = data->filePath(u"方剂.pdf"_s);
        chosenFiles << pdf;
        QTest::keyClick(form->DBGrid1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fileRequests.size(), 1);
        QVERIFY(fileRequests.front().suggested.endsWith(name + u".pdf"_s));
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (reader.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not read back");
        QProcess process;
        process.start(reader, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        QVERIFY(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(text.contains(u"出处：%1"_s.arg(source)), qPrintable(text));
        QVERIFY2(text.contains(QDate::currentDate().toString(Qt::ISODate)), qPrintable(text));
        const QString line = form->Memo_Info->toPlainText().section(u'\n', 1, 1).trimmed().left(6);
        QVERIFY2(text.contains(line), qPrintable(line + u" / "_s + text));
    }

    void printModuleIsTheFirstFileThatLoads()
    {
        const QString missing = QDir(QCoreApplication::applicationDirPath()).filePath(u"no_such_module"_s);
        QVERIFY(!loadPrintModule({missing}));
        // A library that loads but is not the module.
        QVERIFY(!loadPrintModule({missing, QLibraryInfo::path(QLibraryInfo::LibrariesPath) + u"/libQt6Core.so.6"_s}));
#ifdef BENCAO_PRINT_MODULE_BUILD_PATH
        QVERIFY(loadPrintModule({missing, QStringLiteral(BENCAO_PRINT_MODULE_BUILD_PATH)}));
        // Beside the program and where the packages install it, the module is
        // named without the platform's prefix and suffix.
        const QFileInfo built(QStringLiteral(BENCAO_PRINT_MODULE_BUILD_PATH));
        QVERIFY(printModuleFiles().front().endsWith(u"/bencao_print"_s));
        QVERIFY(loadPrintModule({built.dir().filePath(u"bencao_print"_s)}));
        QCOMPARE(printModuleFiles().last(), QStringLiteral(BENCAO_PRINT_MODULE_BUILD_PATH));
#endif
    }

    void printingShowsThePreviewOrOffersThePdf()
    {
        auto form = fixture->startShown();
        view(*form, 0);
        QString dialogClass;
        QTimer::singleShot(100, [&dialogClass] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible()) {
                    dialogClass = QString::fromLatin1(dialog->metaObject()->className());
                    dialog->reject();
                }
        });
        fixture->answers.push_back(TModalResult::Cancel);
        QTest::keyClick(form->DBGrid1, Qt::Key_P, Qt::ControlModifier);
        const QStringList messages = fixture->takeMessages();
#ifdef BENCAO_PRINT_MODULE_BUILD_PATH // the print module is built, and found in the build tree
        QVERIFY(printingAvailable());
#endif
        if (printingAvailable()) {
            QCOMPARE(messages, QStringList());
            QCOMPARE(dialogClass, u"QPrintPreviewDialog"_s);
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages.front().contains(u"不能打印"_s));
        }
        // A page without a text to print says so.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        showTab(*form, 1);
        QTest::keyClick(form->PageControl1->tabBar(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(fixture->takeMessages().size(), 1);
    }
};

BENCAO_TEST_MAIN(TestMyFormulas)
#include "test_my_formulas.moc"
