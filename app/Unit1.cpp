// SPDX-License-Identifier: MIT
// The window's handlers: start-up and close, listing and search, the
// description and copying, and the links to the maker's sites.
#include "app/Unit1.h"

#include "BuildSettings.h"
#include "app/CurrentRecordDescription.h"
#include "app/GridLayouts.h"
#include "app/HerbReference.h"
#include "catalogue/CatalogueListing.h"
#include "catalogue/CatalogueSchema.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/AdoQuery.h"
#include "platform/data/Resources.h"
#include "platform/data/WorkingFolder.h"
#include "platform/widgets/Announcer.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/ShellOpen.h"
#include "platform/widgets/StatusBar.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// The window asks the shell for its special folder by number; the one it
// asks for is the program's per-user working folder. The system's own value
// where its headers are seen first (the same number).
#ifndef CSIDL_WINDOWS
constexpr int CSIDL_WINDOWS = 0x0024;
#endif

QString GetShellFolderPath(int csidl)
{
    return csidl == CSIDL_WINDOWS ? workingFolderPath() : QString();
}

// The window writes its catalogue out by the resource's name and type.
void ExtractResourceToFile(const QString &name, const QString &type, const QString &fileName, FileLockOwner &owner)
{
    extractResource(name, type, fileName, owner);
}

// Closes the query and makes the statement exactly this one line.
void setStatement(TADOQuery &query, const QString &statement)
{
    query.Close();
    query.SQL().clear();
    query.SQL().append(statement);
}

} // namespace

TForm1::TForm1(QWidget *parent, std::function<void(const QString &)> whenWorkingFileHeld)
    : QWidget(parent)
{
    if (whenWorkingFileHeld)
        m_workingFileLock.setWhenHeld([whenHeld = std::move(whenWorkingFileHeld)](const QString &fileName) {
            if (fileName == DatabaseFileName())
                whenHeld(fileName);
        });
    createControls();
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    // The grid outlives this object's members: give it back its own handling.
    DBGrid1->WindowProc = [grid = DBGrid1](TMessage &message) { grid->DefaultWndProc(message); };
}

void TForm1::connectHandlers()
{
    const auto handle = [this](auto *sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { runHandler([&] { (this->*handler)(); }); });
    };
    handle(Button_Close, &QPushButton::clicked, &TForm1::Button_CloseClick);
    handle(Button_Refresh, &QPushButton::clicked, &TForm1::Button_RefreshClick);
    handle(Button_Search, &QPushButton::clicked, &TForm1::Button_SearchClick);
    handle(Button_Copy, &QPushButton::clicked, &TForm1::Button_CopyClick);
    handle(Button_Web, &QPushButton::clicked, &TForm1::Button_WebClick);
    handle(Button_Updata, &QPushButton::clicked, &TForm1::Button_UpdataClick);
    handle(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    handle(Image1, &TLabel::clicked, &TForm1::Image1Click);
    handle(Label3, &TLabel::clicked, &TForm1::Label3Click);
    handle(Label5, &TLabel::clicked, &TForm1::Label5Click);
    handle(searchkeyword, &TEdit::clicked, &TForm1::searchkeywordClick);
    handle(searchkeyword, &TEdit::doubleClicked, &TForm1::searchkeywordDblClick);
    handle(searchkeyword, &TEdit::entered, &TForm1::searchkeywordEnter);
    connect(DBGrid1, &TDBGrid::CellClick, this, [this](int column) { runHandler([&] { DBGrid1CellClick(column); }); });
    createMyFormulasKeys();
    createReadingKeys();
}

void TForm1::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        // A click made from code inside start-up hands its error on to the
        // start-up guard; every other error gets the default report.
        if (m_codeClickError)
            *m_codeClickError = std::current_exception();
        else
            HandleException(std::current_exception());
    }
}

void TForm1::clickFromCode(QAbstractButton *button)
{
    // The error cannot travel through the toolkit's signal delivery: it is
    // caught in the handler and raised again here, once the click is over.
    std::exception_ptr error;
    m_codeClickError = &error;
    button->click(); // never throws: runHandler catches
    m_codeClickError = nullptr;
    if (error)
        std::rethrow_exception(error);
}

QString TForm1::DatabaseFileName()
{
    const QString folder = GetShellFolderPath(CSIDL_WINDOWS);
    return folder.isEmpty() ? QString() : folder + u"/_.dll"_s;
}

// ---- Start-up and close ----------------------------------------------------

void TForm1::FormCreate()
{
    try {
        setWindowTitle(windowTitle() + Edit_SoftVer->text());
        const QString fileName = DatabaseFileName();
        createWorkingFolder(fileName);
        deleteWorkingFile(fileName, m_workingFileLock);
        ExtractResourceToFile(u"_"_s, u"mdb"_s, fileName, m_workingFileLock);
        ADOConnection1->SetConnectionString(u"Provider=SQLite;Data Source="_s + fileName
                                            + u";Persist Security Info=False"_s);
        setStatement(*ADOQuery1, allRecordsStatement());
        ADOQuery1->Open();
        StatusBar1->SetPanelText(0, listingStatusText(ADOQuery1->RecordCount()));
        clickFromCode(Button_Refresh);
        OldGridWnd = DBGrid1->WindowProc;
        DBGrid1->WindowProc = [this](TMessage &message) { GridWndProc(message); };
    } catch (...) {
        qWarning("Start-up failed: %s", qUtf8Printable(exceptionCause(std::current_exception())));
        ShowMessage(u"程序发生未知错误,请联系客服！"_s);
    }
}

void TForm1::FormClose()
{
    ADOConnection1->Close();
    // The herb index's reader lets go of the working copy first: Windows
    // does not delete a file that a connection holds open.
    if (m_herbReference)
        m_herbReference->stopLoading();
    deleteWorkingFile(DatabaseFileName(), m_workingFileLock);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!keepNotesBeforeClose()) {
        event->ignore();
        return;
    }
    runGuarded([this] { FormClose(); });
    event->accept();
}

void TForm1::Button_CloseClick()
{
    close();
}

// ---- Listing and search ----------------------------------------------------

void TForm1::Button_RefreshClick()
{
    setStatement(*ADOQuery1, listingStatement());
    ADOQuery1->Open();
    applyListingLayout(*DBGrid1);
    StatusBar1->SetPanelText(0, listingStatusText(ADOQuery1->RecordCount()));
    announce(this, StatusBar1->PanelText(0)); // also when the count is the same
}

void TForm1::Button_SearchClick()
{
    const QString keyword = searchkeyword->text();
    if (keyword.isEmpty()) {
        ShowMessage(u"请输入搜索关键词！"_s);
        return;
    }
    setStatement(*ADOQuery1, searchStatement());
    ADOQuery1->SetParameter(u"pattern"_s, searchPattern(keyword));
    ADOQuery1->Open();
    StatusBar1->SetPanelText(0, searchStatusText(keyword, ADOQuery1->RecordCount()));
    announce(this, StatusBar1->PanelText(0));
    if (ADOQuery1->Eof()) {
        ShowMessage(u"对不起没有找到相关信息！请重新输入关键词"_s);
        setStatement(*ADOQuery1, allRecordsStatement());
        ADOQuery1->Open();
    }
    applySearchLayout(*DBGrid1);
}

void TForm1::searchkeywordClick()
{
    // Setting the text, unlike an edit, also forgets the undo history: the
    // cleared text is gone, not kept for Ctrl+Z.
    searchkeyword->setText(QString());
}

void TForm1::searchkeywordDblClick()
{
    searchkeyword->setText(QString());
}

void TForm1::searchkeywordEnter()
{
    setDefaultButton(Button_Search);
}

void TForm1::setDefaultButton(QPushButton *button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    button->setDefault(true);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control used itself clicks the default button, when
    // that can be used (shown on the current page and enabled) and no
    // modifier is held (the keypad's own flag aside).
    const bool plainEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainEnter && m_defaultButton && m_defaultButton->isVisible() && m_defaultButton->isEnabled()) {
        event->accept();
        m_defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::GridWndProc(TMessage &message)
{
    // A turn of the wheel moves the current record one row, toward the user
    // forward; it never reaches the grid's own scrolling. A wheel event with
    // no vertical turn (a horizontal wheel, a touchpad's begin or end) is not
    // such a turn and goes on like every other event.
    if (message.event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(message.event);
        if (wheel->angleDelta().y() != 0) {
            message.event->accept();
            message.result = true;
            ADOQuery1->MoveBy(wheel->angleDelta().y() < 0 ? 1 : -1);
            return;
        }
    }
    OldGridWnd(message);
}

// ---- Description and copying -----------------------------------------------

void TForm1::DBGrid1CellClick(int)
{
    // With no result open (a failed start) there is no record to describe.
    if (!ADOQuery1->Active())
        return;
    Memo_Info->SetText(currentRecordDescription(*ADOQuery1, BuildSettings::CompositionKey, BuildSettings::PortalUrl));
    m_describedFormula = ADOQuery1->FieldText(NumberColumn).toLongLong();
    // Read out where the keyboard is (the grid), not only in the text box.
    announce(this, Memo_Info->toPlainText().trimmed());
    descriptionShown();
}

void TForm1::Button_CopyClick()
{
    if (Memo_Info->Text().isEmpty()) {
        ShowMessage(u"请选择一条信息再复制！"_s);
        return;
    }
    Memo_Info->SelectAll();
    ShowMessage(Memo_Info->CopyToClipboard() ? u"该信息已经拷贝到剪切板."_s : ClipboardRefusedText);
}

// ---- Links to the maker's sites --------------------------------------------

void TForm1::openSite(const QString &siteRoot)
{
    openWebAddress(siteRoot + u"/?qq=ChengXinBenCao"_s + Edit_SoftVer->text());
}

void TForm1::Button_WebClick()
{
    openSite(BuildSettings::PortalUrl);
}

void TForm1::Image1Click()
{
    openSite(BuildSettings::PortalUrl);
}

void TForm1::Label3Click()
{
    openSite(BuildSettings::PortalUrl);
}

void TForm1::Button_UpdataClick()
{
    openSite(BuildSettings::SupportUrl);
}

void TForm1::Label5Click()
{
    openSite(BuildSettings::SupportUrl);
}

void TForm1::Button1Click()
{
    openSite(BuildSettings::SiblingSiteUrl);
}
