// SPDX-License-Identifier: MIT
// The window's controls with their positions, sizes, texts and fonts, in
// pixels at 96 DPI; the window is not rescaled.
#include "app/Unit1.h"

#include "BuildSettings.h"
#include "app/Fonts.h"
#include "app/PageLayout.h"
#include "app/WindowPictures.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/AdoQuery.h"
#include "platform/widgets/DataSource.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/StatusBar.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

TLabel *label(const QString &text, QWidget *parent, int left, int top)
{
    auto *result = new TLabel(text, parent);
    result->move(left, top);
    result->setFixedHeight(13);
    result->adjustSize(); // labels size themselves to their text
    return result;
}

// Keeps a control on the bottom edge of its parent's client area, across its
// whole width, at its own height: the parent's 2-pixel frame stays clear.
class BottomAligned : public QObject
{
public:
    BottomAligned(QWidget *control, int height)
        : QObject(control)
        , m_control(control)
        , m_height(height)
    {
        control->parentWidget()->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        const QRect client = m_control->parentWidget()->rect().adjusted(2, 2, -2, -2);
        m_control->setGeometry(client.left(), client.bottom() + 1 - m_height, client.width(), m_height);
    }

    QWidget *m_control;
    int m_height;
};

void setBevelledTile(QWidget *widget)
{
    widget->setProperty("bevel", u"tile"_s); // drawn by the program's look
}

} // namespace

void TForm1::createControls()
{
    // The pictures are made on a second thread meanwhile, and put in place
    // last. The face substitutes come first: the banner's face is looked up
    // in them.
    installFontSubstitutes();
    WindowPictures pictures(BuildSettings::SupportHostText);
    setWindowTitle(u"澄心本草"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(619, 627);
    setFont(songFont(13));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    Image1 = placeControl(new TLabel(this), 0, 0, 619, 97);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(u"澄心本草 云帆网 "_s + BuildSettings::SupportHostText);
    Image1->setAccessibleDescription(u"横幅，点击打开知源堂网站"_s);

    Label6 = label(u"所有数据均收集互联网，仅供参考。"_s, this, 11, 579);

    PageControl1 = placeControl(new TPageControl(QSize(611, 441), this), 0, 97, 619, 470);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setDocumentMode(false);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setAccessibleName(u"页面"_s);
    PageControl1->tabBar()->setAccessibleName(u"页面"_s);
    // The tab strip is the page control's focus proxy and takes its policy:
    // it is set after the page control's.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::TabFocus);

    // Focus order: the tab strip, each page's controls, then the four buttons.
    QList<QWidget *> focusOrder{PageControl1->tabBar()};
    focusOrder << createCataloguePage();
    focusOrder << createAboutPage();
    // The herb pages' controls join the focus order when first shown. The
    // benchmark of what their tabs cost at start-up builds without them.
#ifndef BENCAO_WITHOUT_HERB_TABS
    createHerbSearchTab();
    createFormulaCompareTab();
    createMyFormulasTab();
    createDoseConversionTab();
#endif
    createStatusBar();
    focusOrder << createButtons();
    createDataSet();

    for (QWidget *passive : std::initializer_list<QWidget *>{Image1, Label6})
        passive->setFocusPolicy(Qt::NoFocus);
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    auto [banner, windowIcon, programIcon] = pictures.take();
    Image1->setPixmap(banner);
    setWindowIcon(windowIcon);
    QApplication::setWindowIcon(programIcon); // for the message boxes
}

// What a screen reader says of each control, in every part below: buttons,
// tabs and labels are named by their texts; the others get a name, and those
// whose use is not plain from the name a description.

QWidget *TForm1::addPage(const QString &title, QGroupBox *&frame)
{
    auto *page = new QWidget;
    PageControl1->addTab(page, title);
    frame = fillPageWithFrame(page);
    frame->setAccessibleName(title);
    page->setFocusPolicy(Qt::NoFocus);
    frame->setFocusPolicy(Qt::NoFocus);
    return page;
}

QList<QWidget *> TForm1::createCataloguePage()
{
    TabSheet1 = addPage(u"信息管理"_s, GroupBox1);
    DBGrid1 = placeControl(new TDBGrid(GroupBox1), 7, 37, 601, 181);
    DBGrid1->setFont(songFont(16));
    DBGrid1->horizontalHeader()->setFont(songFont(13));
    DBGrid1->verticalHeader()->setFont(songFont(13));
    DBGrid1->setAccessibleName(u"方剂列表"_s);
    DBGrid1->setAccessibleDescription(u"按 Ctrl+回车 显示当前方剂的详细信息；Tab 在单元格间移动，Ctrl+Tab 离开列表"_s);
    Button_Copy = pageButton(u"复制"_s, GroupBox1, 452, 9);
    Button_Copy->setAccessibleDescription(u"把方剂详细信息复制到剪贴板"_s);
    Button_Refresh = pageButton(u"刷新"_s, GroupBox1, 372, 9);
    Button_Refresh->setAccessibleDescription(u"列出全部方剂"_s);
    Button_Search = pageButton(u"搜索"_s, GroupBox1, 291, 9);
    Button_Search->setAccessibleDescription(u"在方名、功用和主治中搜索关键词"_s);
    searchkeyword = placeControl(new TEdit(u"请输入搜索关键词"_s, GroupBox1), 8, 12, 273, 21);
    searchkeyword->setMaxLength(std::numeric_limits<int>::max());
    searchkeyword->setAccessibleName(u"搜索关键词"_s);
    searchkeyword->setAccessibleDescription(u"输入关键词后按回车搜索"_s);
    Memo_Info = new TMemo(GroupBox1);
    new BottomAligned(Memo_Info, 215); // at 2, 224, 607 wide, in the page's frame of 611 x 441
    Memo_Info->setFont(songFont(16));
    Memo_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_Info->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_Info->setTabChangesFocus(true);
    setBevelledTile(Memo_Info);
    Memo_Info->setAccessibleName(u"方剂详细信息"_s);
    // The grid, then the top row from right to left, then the description.
    return {DBGrid1, Button_Copy, Button_Refresh, Button_Search, searchkeyword, Memo_Info};
}

QList<QWidget *> TForm1::createAboutPage()
{
    TabSheet2 = addPage(u"关于我们"_s, GroupBox2);
    Label1 = label(u"软件名称：澄心本草"_s, GroupBox2, 40, 56);
    Label2 = label(u"软件版本："_s, GroupBox2, 40, 80);
    Label3 = label(u"官方网站：知源堂 "_s + BuildSettings::PortalHostText, GroupBox2, 40, 104);
    Label3->setCursor(Qt::WhatsThisCursor);
    Label3->setAccessibleDescription(u"点击打开知源堂网站"_s);
    Label4 = label(u"联系方式："_s + BuildSettings::ContactEmail, GroupBox2, 40, 128);
    Label5 = label(u"技术支持：云帆网 "_s + BuildSettings::SupportHostText, GroupBox2, 40, 152);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setAccessibleDescription(u"点击打开技术支持网站"_s);
    Edit_SoftVer = placeControl(new TEdit(BuildSettings::ProgramVersion, GroupBox2), 108, 76, 121, 21);
    Edit_SoftVer->setFrame(false);
    setBevelledTile(Edit_SoftVer);
    Edit_SoftVer->setAccessibleName(u"软件版本"_s);
    // The page's other lines take no focus: the box the focus reaches first
    // tells them to a screen reader.
    Edit_SoftVer->setAccessibleDescription(
        QStringList{Label1->text(), Label3->text(), Label4->text(), Label5->text()}.join(u'；'));
    Memo1 = placeControl(new TMemo(GroupBox2), 40, 224, 457, 161);
    Memo1->SetText(u"当前版本更新说明:"_s);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->setBackgroundRole(QPalette::Midlight);
    Memo1->setProperty("background", u"3dlight"_s);
    setBevelledTile(Memo1);
    Memo1->setAccessibleName(u"当前版本更新说明"_s);
    return {Edit_SoftVer, Memo1};
}

void TForm1::createStatusBar()
{
    StatusBar1 = placeControl(new TStatusBar({300, 150}, this), 0, 604, 619, 23);
    StatusBar1->setFont(statusFont());
    StatusBar1->SetPanelText(1, u"云帆QQ群:"_s + BuildSettings::QqGroupNumber);
    StatusBar1->setFocusPolicy(Qt::NoFocus);
    StatusBar1->setAccessibleName(u"状态栏"_s);
}

QList<QWidget *> TForm1::createButtons()
{
    Button_Close = pageButton(u"退出"_s, this, 536, 573);
    Button_Close->setAccessibleDescription(u"退出程序"_s);
    Button_Updata = pageButton(u"软件升级"_s, this, 440, 573);
    Button_Updata->setAccessibleDescription(u"打开软件升级网站"_s);
    Button_Web = pageButton(u"知源堂"_s, this, 249, 573);
    Button_Web->setAccessibleDescription(u"打开知源堂网站"_s);
    Button1 = pageButton(u"安和百问"_s, this, 344, 573);
    Button1->setAccessibleDescription(u"打开安和百问网站"_s);
    return {Button_Close, Button_Updata, Button_Web, Button1};
}

void TForm1::createDataSet()
{
    ADOConnection1 = new TADOConnection(this);
    ADOQuery1 = new TADOQuery(ADOConnection1, this);
    DataSource1 = new TDataSource(ADOQuery1, this);
    DBGrid1->SetDataSource(DataSource1);
}
