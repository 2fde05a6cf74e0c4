// SPDX-License-Identifier: MIT
#include "app/HerbSearchPage.h"

#include "app/Fonts.h"
#include "app/FormulaHitsModel.h"
#include "app/HerbReference.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "platform/widgets/Application.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

const QString HintText = u"药名以空格、顿号或逗号分开；“-草果”表示不含，“细辛6g”带用量。"_s;
const QString CheckPromptText = u"输入药物后，在此列出其中的十八反、十九畏配伍，孕妇禁用、慎用的药物，"
                                "有毒的药物，以及超出药典用量的剂量。"_s;

} // namespace

HerbSearchPage::HerbSearchPage(HerbReference &reference, QWidget *parent)
    : HerbPage(reference, u"按药查方"_s, parent)
{
    createQueryRow();
    placeAnnouncement(40, 60);
    announce(HintText);
    createFormulaList();
    createCheckArea();
    setFocusOrder({m_queryBox, m_queryButton, m_formulaList, m_checkArea});
    connect(m_queryButton, &QPushButton::clicked, this, [this] { runGuarded([this] { runQuery(); }); });
    connect(m_formulaList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &cell) {
        m_formulaList->setCurrentIndex(cell);
        openCurrentFormula();
    });
    startIndex();
}

void HerbSearchPage::createQueryRow()
{
    m_queryBox = placeControl(new QLineEdit(this), 8, 12, 437, 21);
    m_queryBox->setPlaceholderText(u"如：桂枝 芍药 -麻黄"_s);
    m_queryBox->setAccessibleName(u"药物查询"_s);
    m_queryBox->setAccessibleDescription(HintText + u"按回车查询。"_s);
    m_queryBox->setFrame(false);
    m_queryBox->setProperty("bevel", u"tile"_s);
    m_queryButton = pageButton(u"查询"_s, this, 452, 9);
    m_queryButton->setAccessibleDescription(u"列出含这些药物的方剂，并检查配伍与用量"_s);
}

void HerbSearchPage::createFormulaList()
{
    pageLabel(u"含这些药物的方剂"_s, this, 8, 62);
    m_formulas = new FormulaHitsModel(this);
    m_formulaList = placeControl(new ResultTable(this), 7, 79, 601, 176);
    m_formulaList->setModel(m_formulas);
    m_formulaList->setFont(songFont(16));
    m_formulaList->horizontalHeader()->setFont(songFont(13));
    m_formulaList->verticalHeader()->setDefaultSectionSize(QFontMetrics(songFont(16)).height() + 4);
    m_formulaList->setColumnWidth(0, 140);
    m_formulaList->setColumnWidth(1, 110);
    m_formulaList->setColumnWidth(2, 170);
    m_formulaList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_formulaList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_formulaList->setAccessibleName(u"含这些药物的方剂"_s);
    m_formulaList->setAccessibleDescription(u"按回车或双击，在信息管理页打开该方剂"_s);
}

void HerbSearchPage::createCheckArea()
{
    pageLabel(u"配伍与用量提示"_s, this, 8, 261);
    m_checkNotice = placeControl(new QLabel(HerbReference::checkNotice(), this), 8, 277, 600, 14);
    m_checkNotice->setTextFormat(Qt::PlainText);
    // A text box of paragraphs (a plain text box cannot space its lines).
    m_checkArea = new QTextEdit(this);
    placeControl(m_checkArea, 7, 294, 601, 143);
    m_checkArea->setFont(songFont(16));
    m_checkArea->setReadOnly(true);
    m_checkArea->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_checkArea->setTabChangesFocus(true);
    m_checkArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_checkArea->setLineWrapMode(QTextEdit::WidgetWidth);
    m_checkArea->setProperty("bevel", u"tile"_s);
    m_checkArea->setProperty("focusFrame", true);
    m_checkArea->setAccessibleName(u"配伍与用量提示"_s);
    m_checkArea->setAccessibleDescription(HerbReference::checkNotice());
    showCheck(CheckPromptText);
}

void HerbSearchPage::showCheck(const QString &text)
{
    m_checkArea->setPlainText(text);
    // Lines apart by a third of a line, so that they are read apart.
    QTextCursor all(m_checkArea->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setBottomMargin(QFontMetrics(m_checkArea->font()).height() / 3.0);
    all.mergeBlockFormat(spaced);
}

void HerbSearchPage::indexReady()
{
    if (m_queried)
        runQuery();
}

void HerbSearchPage::runQuery()
{
    const QString text = m_queryBox->text();
    if (text.trimmed().isEmpty()) {
        announce(u"请输入药名。"_s + HintText);
        return;
    }
    m_queried = true;
    const HerbQuery query = reference().readQuery(text);
    m_formulas->setHits(reference().search(query));
    const int found = m_formulas->rowCount();
    if (found > 0)
        m_formulaList->setCurrentIndex(m_formulas->index(0, 0));
    const QString check = HerbReference::check(query).text();
    showCheck(check.isEmpty() ? CheckPromptText : check);

    const QString reading = query.reading();
    if (reading.isEmpty()) {
        announce(u"请输入药名。"_s + HintText);
        return;
    }
    const QString result = !reference().isReady() ? u"方剂组成读取中，读完即列出方剂。"_s
                           : found == 0           ? u"未找到含这些药物的方剂。"_s
                                                  : u"找到%1个方剂。"_s.arg(found);
    announce(result + u"读作："_s + reading);
}

void HerbSearchPage::openCurrentFormula()
{
    const QModelIndex current = m_formulaList->currentIndex();
    if (!current.isValid())
        return;
    Q_EMIT openFormula(current.data(FormulaHitsModel::KeyRole).toLongLong());
}

void HerbSearchPage::enterPressed()
{
    if (m_formulaList->hasFocus())
        openCurrentFormula();
    else if (m_queryBox->hasFocus())
        runQuery();
}
