// SPDX-License-Identifier: MIT
// The main window: the catalogue page with its grid, search box and
// description, the about page, the link buttons and the status bar.
#pragma once

#include "platform/data/FileLocks.h"
#include "platform/widgets/DBGrid.h"

#include <QList>
#include <QWidget>

#include <exception>
#include <functional>

class DoseConversionPage;
class FormulaComparePage;
class HerbReference;
class HerbSearchPage;
class MyFormulas;
class MyFormulasPage;
class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ReadingSize;
class TADOConnection;
class TADOQuery;
class TDataSource;
class TEdit;
class TLabel;
class TMemo;
class TStatusBar;
struct PrintedText;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Builds the window with all of its controls, then runs FormCreate.
    // whenWorkingFileHeld hears the working copy's path the moment start-up
    // holds it, before the catalogue is written into it.
    explicit TForm1(QWidget *parent = nullptr, std::function<void(const QString &)> whenWorkingFileHeld = {});
    ~TForm1() override;

    // The working copy of the catalogue: "_.dll" in the working folder, or
    // empty text when there is none. Only looks: creates nothing.
    static QString DatabaseFileName();

    // Controls, named as in the layout.
    TLabel *Image1;
    TLabel *Label6;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QGroupBox *GroupBox1;
    TDBGrid *DBGrid1;
    QPushButton *Button_Copy;
    QPushButton *Button_Refresh;
    QPushButton *Button_Search;
    TEdit *searchkeyword;
    TMemo *Memo_Info;
    QGroupBox *GroupBox2;
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TLabel *Label5;
    QLineEdit *Edit_SoftVer;
    TMemo *Memo1;
    TStatusBar *StatusBar1;
    QPushButton *Button_Close;
    QPushButton *Button_Updata;
    QPushButton *Button_Web;
    QPushButton *Button1;
    TADOConnection *ADOConnection1;
    TADOQuery *ADOQuery1;
    TDataSource *DataSource1;

    // The button that Enter clicks in a control that does not use Enter
    // itself; none until the keyword box first has the focus.
    QPushButton *defaultButton() const { return m_defaultButton; }

    // The pages after 关于我们, built when first shown: null until then.
    HerbSearchPage *herbSearchPage() const { return m_herbSearchPage; }
    FormulaComparePage *formulaComparePage() const { return m_formulaComparePage; }
    DoseConversionPage *doseConversionPage() const { return m_doseConversionPage; }
    // Shows a formula (by its 编号) on the catalogue page as a click on its
    // row there does; when the page's result does not hold it, the page is
    // first refreshed as 刷新 does.
    void openFormulaOnCataloguePage(qint64 id);
    // Checks a formula by its own herbs and grams on 按药查方, shown: the
    // described one (from the description) or the grid's current record.
    void checkFormulaOnHerbPage(bool described);

    // 我的方剂 and what the user keeps (Unit1MyFormulas.cpp): the page,
    // built when first shown (null until then), and the user's file behind
    // it, opened when first needed.
    MyFormulasPage *myFormulasPage() const { return m_myFormulasPage; }
    MyFormulas &myFormulas();
    // Shows a formula by its 方名 as openFormulaOnCataloguePage does; false
    // when the catalogue does not hold it (the user is told).
    bool openFormulaByName(const QString &name);
    // Ctrl+D on the catalogue page: the current record's formula.
    void toggleCurrentFavourite();
    // Alt+Left (-1) and Alt+Right (+1): the formula viewed before or after
    // the one shown, without changing the history's order.
    void moveInHistory(int step);

    // The reading areas' size and what is printed (Unit1Reading.cpp).
    ReadingSize &readingSize();
    void changeReadingSize(int percent);
    // What Ctrl+P prints on the page shown: the description, the check or
    // the comparison; empty when the page shows none.
    PrintedText shownText() const;
    void printShown();
    void saveShownAsPdf();

    // Event handlers.
    void FormCreate();
    void FormClose();
    void Button_CloseClick();
    void Button_RefreshClick();
    void Button_SearchClick();
    void searchkeywordClick();
    void searchkeywordDblClick();
    void searchkeywordEnter();
    void DBGrid1CellClick(int column);
    void Button_CopyClick();
    void Button_WebClick();
    void Button_UpdataClick();
    void Button1Click();
    void Image1Click();
    void Label3Click();
    void Label5Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The window's parts, made in this order (Unit1Layout.cpp). A page is
    // added by a function of its own, which returns its controls in focus
    // order.
    void createControls();
    QWidget *addPage(const QString &title, QGroupBox *&frame);
    QList<QWidget *> createCataloguePage();
    QList<QWidget *> createAboutPage();
    void createStatusBar();
    QList<QWidget *> createButtons();
    void createDataSet();
    // The herb pages' tabs are made with the window (Unit1HerbPages.cpp),
    // each page itself and the herb index behind both when first shown.
    void createHerbSearchTab();
    void createFormulaCompareTab();
    void createDoseConversionTab();
    void buildHerbPageOnFirstShow(int tabIndex);
    void buildHerbSearchPage();
    void createCheckFormulaKeys();
    void buildFormulaComparePage();
    void buildDoseConversionPage();
    HerbReference &herbReference();
    void placeInTabOrder(const QList<QWidget *> &pageControls);
    void createMyFormulasTab();
    void buildMyFormulasPage();
    void createMyFormulasKeys();
    void createReadingKeys();
    void pageShown();
    void descriptionShown();
    bool showOnCataloguePage(const QString &field, const QString &key);
    void applyStoredReadingSize();
    // Saves the note being typed; false when the user keeps the window
    // open because that failed.
    bool keepNotesBeforeClose();
    void connectHandlers();
    // Runs an event handler and reports what it throws, unless a click from
    // code is under way (clickFromCode).
    void runHandler(const std::function<void()> &handler);
    // Clicks the button as the user would, and raises here whatever its
    // handler threw.
    void clickFromCode(QAbstractButton *button);
    void setDefaultButton(QPushButton *button);
    void openSite(const QString &siteRoot);
    void GridWndProc(TMessage &message);

    TWndMethod OldGridWnd;
    QPushButton *m_defaultButton = nullptr;
    std::exception_ptr *m_codeClickError = nullptr;
    FileLockOwner m_workingFileLock;
    QWidget *m_herbSearchTab = nullptr;
    QWidget *m_formulaCompareTab = nullptr;
    HerbSearchPage *m_herbSearchPage = nullptr;
    FormulaComparePage *m_formulaComparePage = nullptr;
    QWidget *m_doseConversionTab = nullptr;
    DoseConversionPage *m_doseConversionPage = nullptr;
    HerbReference *m_herbReference = nullptr;
    qint64 m_describedFormula = -1; // the 编号 of the formula the description shows
    QWidget *m_myFormulasTab = nullptr;
    MyFormulasPage *m_myFormulasPage = nullptr;
    MyFormulas *m_myFormulas = nullptr;
    ReadingSize *m_readingSize = nullptr;
    bool m_readingSizeRead = false;
    // The formula whose description is shown, and where it stands in the
    // history while Alt+Left and Alt+Right move through it.
    QString m_describedName;
    QString m_describedSource;
    int m_historyPosition = 0;
    bool m_movingInHistory = false;
};
