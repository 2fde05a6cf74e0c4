// SPDX-License-Identifier: MIT
// The window's pages after 关于我们: 按药查方, 方剂对比 and 古今剂量. Their tabs are
// made with the window; a page itself, and the herb index behind both, only
// when the page is first shown, so that start-up does not wait for them.
#include "app/Unit1.h"

#include "BuildSettings.h"
#include "app/DoseConversionPage.h"
#include "app/FormulaComparePage.h"
#include "app/HerbReference.h"
#include "app/HerbSearchPage.h"
#include "app/KeyAction.h"
#include "app/PageLayout.h"
#include "catalogue/CatalogueSchema.h"
#include "platform/data/AdoQuery.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/MessageBox.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

void TForm1::createHerbSearchTab()
{
    m_herbSearchTab = new QWidget;
    m_herbSearchTab->setFocusPolicy(Qt::NoFocus);
    PageControl1->addTab(m_herbSearchTab, u"按药查方"_s);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::buildHerbPageOnFirstShow, Qt::UniqueConnection);
    createCheckFormulaKeys();
}

void TForm1::createCheckFormulaKeys()
{
    addKeyAction(DBGrid1, CheckFormulaKey, [this] { runHandler([this] { checkFormulaOnHerbPage(false); }); });
    addKeyAction(Memo_Info, CheckFormulaKey, [this] { runHandler([this] { checkFormulaOnHerbPage(true); }); });
}

void TForm1::createFormulaCompareTab()
{
    m_formulaCompareTab = new QWidget;
    m_formulaCompareTab->setFocusPolicy(Qt::NoFocus);
    PageControl1->addTab(m_formulaCompareTab, u"方剂对比"_s);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::buildHerbPageOnFirstShow, Qt::UniqueConnection);
}

void TForm1::createDoseConversionTab()
{
    m_doseConversionTab = new QWidget;
    m_doseConversionTab->setFocusPolicy(Qt::NoFocus);
    PageControl1->addTab(m_doseConversionTab, u"古今剂量"_s);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::buildHerbPageOnFirstShow, Qt::UniqueConnection);
}

void TForm1::buildHerbPageOnFirstShow(int tabIndex)
{
    QWidget *tab = PageControl1->widget(tabIndex);
    if (tab == m_herbSearchTab && !m_herbSearchPage)
        buildHerbSearchPage();
    else if (tab == m_formulaCompareTab && !m_formulaComparePage)
        buildFormulaComparePage();
    else if (tab == m_doseConversionTab && !m_doseConversionPage)
        buildDoseConversionPage();
}

HerbReference &TForm1::herbReference()
{
    if (!m_herbReference)
        m_herbReference =
            new HerbReference(DatabaseFileName(), QString::fromLatin1(BuildSettings::CompositionKey), this);
    return *m_herbReference;
}

void TForm1::buildHerbSearchPage()
{
    m_herbSearchPage = new HerbSearchPage(herbReference());
    fillPageWithFrame(m_herbSearchTab, m_herbSearchPage);
    connect(m_herbSearchPage, &HerbSearchPage::openFormula, this,
            [this](qint64 number) { runHandler([&] { openFormulaOnCataloguePage(number); }); });
    placeInTabOrder(m_herbSearchPage->focusOrder());
}

void TForm1::buildFormulaComparePage()
{
    m_formulaComparePage = new FormulaComparePage(herbReference());
    fillPageWithFrame(m_formulaCompareTab, m_formulaComparePage);
    placeInTabOrder(m_formulaComparePage->focusOrder());
}

void TForm1::buildDoseConversionPage()
{
    m_doseConversionPage = new DoseConversionPage(herbReference());
    fillPageWithFrame(m_doseConversionTab, m_doseConversionPage);
    placeInTabOrder(m_doseConversionPage->focusOrder());
}

void TForm1::placeInTabOrder(const QList<QWidget *> &pageControls)
{
    // After the pages' controls made with the window and before the four
    // buttons; only the shown page's controls take the focus.
    QWidget *previous = Memo1;
    for (QWidget *control : pageControls) {
        setTabOrder(previous, control);
        previous = control;
    }
}

void TForm1::openFormulaOnCataloguePage(qint64 id)
{
    showOnCataloguePage(u"编号"_s, QString::number(id));
}

void TForm1::checkFormulaOnHerbPage(bool described)
{
    qint64 number = m_describedFormula;
    if (!described)
        number =
            ADOQuery1->Active() && ADOQuery1->RecordCount() > 0 ? ADOQuery1->FieldText(NumberColumn).toLongLong() : -1;
    if (number < 0) {
        ShowMessage(u"请选择一条信息再检查！"_s);
        return;
    }
    PageControl1->setCurrentWidget(m_herbSearchTab);
    if (!m_herbSearchPage)
        buildHerbSearchPage();
    m_herbSearchPage->checkFormula(number);
    m_herbSearchPage->checkArea()->setFocus(Qt::OtherFocusReason);
}
