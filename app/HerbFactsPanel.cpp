// SPDX-License-Identifier: MIT
#include "app/HerbFactsPanel.h"

#include "app/Fonts.h"
#include "app/HerbReference.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/widgets/Announcer.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

const QString PromptText = u"在上方列表中选择药物，在此列出其性味与归经、毒性、用量、孕妇用药与配伍禁忌。"_s;

QString factsOf(int entry, const QString &name)
{
    if (entry < 0)
        return name + u"\n药物表中没有此药：其性味、毒性、用量、孕妇用药与配伍禁忌均未载，未作任何检查。"_s;
    return HerbReference::herbFacts(entry);
}

} // namespace

HerbFactsPanel::HerbFactsPanel(QWidget *parent, int listHeight)
    : QWidget(parent)
    , m_listHeight(listHeight)
{
    setFocusPolicy(Qt::NoFocus);
    m_herbs = new TextTableModel({u"药物"_s, u"见于"_s}, this);
    m_herbList = new ResultTable(this);
    m_herbList->setModel(m_herbs);
    m_herbList->setFont(songFont(13));
    m_herbList->horizontalHeader()->setFont(songFont(13));
    m_herbList->verticalHeader()->setDefaultSectionSize(QFontMetrics(songFont(13)).height() + 4);
    m_herbList->setColumnWidth(0, 90);
    m_herbList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_herbList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_herbList->setAccessibleName(u"所涉药物"_s);
    m_herbList->setAccessibleDescription(
        u"所查药物与所选方剂的药物；上下移动，在下方列出该药的性味、毒性、用量、孕妇用药与配伍禁忌"_s);
    m_factsView = readingArea(this, 13, 0, 0, 10, 10);
    m_factsView->setAccessibleName(u"药物详情"_s);
    m_factsView->setAccessibleDescription(HerbReference::checkNotice());
    showSpacedText(m_factsView, PromptText);
    connect(m_herbList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HerbFactsPanel::showFacts);
}

void HerbFactsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_herbList->setGeometry(0, 0, width(), m_listHeight);
    m_factsView->setGeometry(0, m_listHeight + 4, width(), height() - m_listHeight - 4);
}

void HerbFactsPanel::setHerbs(const std::vector<NamedHerb> &herbs)
{
    std::vector<TextTableModel::Row> rows;
    QSet<QString> listed;
    for (const NamedHerb &herb : herbs) {
        const QString key = herb.entry >= 0 ? QString::number(herb.entry) : u'“' + herb.name;
        if (listed.contains(key))
            continue;
        listed.insert(key);
        rows.push_back({{herb.name, herb.where}, herb.entry, false});
    }
    m_herbs->setRows(std::move(rows));
    if (m_herbs->rowCount() > 0)
        m_herbList->setCurrentIndex(m_herbs->index(0, 0));
    else
        showSpacedText(m_factsView, PromptText);
}

void HerbFactsPanel::showFacts(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const QModelIndex nameCell = m_herbs->index(current.row(), 0);
    const QString facts = factsOf(nameCell.data(TextTableModel::KeyRole).toInt(), nameCell.data().toString());
    showSpacedText(m_factsView, facts);
    // Said only where the user moved: a refill while the keyboard is
    // elsewhere says nothing.
    if (m_herbList->hasFocus())
        announce(this, facts);
}
