// SPDX-License-Identifier: MIT
#include "app/FormulaComparePage.h"

#include "app/Fonts.h"
#include "app/HerbReference.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/widgets/Application.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

const QString PromptText = u"选择方剂甲和方剂乙后，在此对比两方的组成、功用和主治。"_s;
const QString ChooseText = u"选择方剂甲和方剂乙进行对比。"_s;
const QStringList PlainHeaders{u"药物"_s, u"方剂甲"_s, u"方剂乙"_s};
const QString PickerDescription = u"输入方名（简体或繁体）或拼音（全拼或首字母）选择方剂，按回车对比"_s;

QString doseOrDash(const QString &dose)
{
    return dose.isEmpty() ? u"—"_s : dose;
}

std::vector<TextTableModel::Row> comparisonRows(const FormulaComparison &comparison)
{
    std::vector<TextTableModel::Row> rows;
    // A group's title with its count, or with why its herbs are unknown.
    const auto group = [&rows](const QString &title, const std::vector<ComparedHerb> &herbs, bool read,
                               const QString &unread) {
        rows.push_back(
            {{title + u"（"_s + (read ? QString::number(herbs.size()) + u"味"_s : unread) + u"）"_s}, {}, true});
        for (const ComparedHerb &herb : herbs)
            rows.push_back({{herb.name, doseOrDash(herb.firstDose), doseOrDash(herb.secondDose)}, {}, false});
    };
    const QString unreadable = FormulaComparison::unreadableComposition();
    group(u"两方共有"_s, comparison.both, comparison.bothRead(), comparison.unreadableText());
    group(u"仅"_s + comparison.firstName + u"有"_s, comparison.onlyFirst, comparison.firstDeciphered, unreadable);
    group(u"仅"_s + comparison.secondName + u"有"_s, comparison.onlySecond, comparison.secondDeciphered, unreadable);
    rows.push_back({{u"功用"_s, comparison.firstFunctions, comparison.secondFunctions}, {}, false});
    rows.push_back({{u"主治"_s, comparison.firstIndications, comparison.secondIndications}, {}, false});
    return rows;
}

} // namespace

FormulaComparePage::FormulaComparePage(HerbReference &reference, QWidget *parent)
    : HerbPage(reference, u"方剂对比"_s, parent)
{
    createPickers();
    placeAnnouncement(40, 39);
    announce(ChooseText);
    createComparisonView();
    clearComparison();
    setFocusOrder({m_firstPicker, m_secondPicker, m_copyButton, m_comparisonView});
    connect(m_copyButton, &QPushButton::clicked, this, [this] { runGuarded([this] { copyComparison(); }); });
    for (FormulaPicker *picker : {m_firstPicker, m_secondPicker}) {
        connect(picker, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { compareChosen(); }); });
        connect(picker, &QComboBox::editTextChanged, this, [this] { runGuarded([this] { compareChosen(); }); });
    }
    startIndex();
}

void FormulaComparePage::createPickers()
{
    m_formulas = new QStandardItemModel(this);
    QLabel *firstLabel = pageLabel(u"方剂甲"_s, this, 8, 15);
    m_firstPicker = placeControl(new FormulaPicker(m_formulas, u"方剂甲"_s, PickerDescription, this), 52, 11, 160, 22);
    QLabel *secondLabel = pageLabel(u"方剂乙"_s, this, 226, 15);
    m_secondPicker =
        placeControl(new FormulaPicker(m_formulas, u"方剂乙"_s, PickerDescription, this), 270, 11, 160, 22);
    firstLabel->setBuddy(m_firstPicker);
    secondLabel->setBuddy(m_secondPicker);
    m_copyButton = pageButton(u"复制"_s, this, 452, 9);
    m_copyButton->setAccessibleDescription(u"把两方的对比复制到剪贴板"_s);
}

void FormulaComparePage::createComparisonView()
{
    pageLabel(u"组成对比"_s, this, 8, 62);
    m_comparison = new TextTableModel(PlainHeaders, this);
    m_comparisonView = placeControl(new ResultTable(this), 7, 79, 601, 358);
    m_comparisonView->setModel(m_comparison);
    m_comparisonView->setFont(songFont(16));
    m_comparisonView->horizontalHeader()->setFont(songFont(13));
    m_comparisonView->setWordWrap(true);
    m_comparisonView->setProperty("spacedRows", true);
    m_comparisonView->setProperty("focusFrame", true);
    m_comparisonView->setColumnWidth(0, 120);
    m_comparisonView->setColumnWidth(1, 230);
    m_comparisonView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comparisonView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_comparisonView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_comparisonView->setAccessibleName(u"组成对比"_s);
    m_comparisonView->setAccessibleDescription(u"按方向键逐格阅读，每格读出所在的列"_s);
}

void FormulaComparePage::indexReady()
{
    if (fillFormulaChoices(m_formulas, reference().formulaChoices(), {m_firstPicker, m_secondPicker}))
        announce(u"共%1个方剂可选。"_s.arg(m_formulas->rowCount()));
}

void FormulaComparePage::clearComparison()
{
    const bool wasShown = m_shown.has_value();
    m_shown.reset();
    m_comparisonText.clear();
    m_comparison->setHeaders(PlainHeaders);
    m_comparison->setRows({{{PromptText}, {}, true}});
    m_comparisonView->clearSpans();
    m_comparisonView->setSpan(0, 0, 1, int(PlainHeaders.size()));
    m_comparisonView->resizeRowsToContents();
    if (wasShown)
        announce(ChooseText);
}

void FormulaComparePage::compareChosen()
{
    const std::optional<qint64> first = m_firstPicker->chosenFormula(), second = m_secondPicker->chosenFormula();
    if (!first || !second) {
        clearComparison();
        return;
    }
    if (m_shown == std::pair(*first, *second))
        return;
    clearComparison(); // nothing stale stays when the comparison fails
    const FormulaComparison comparison = reference().compare(*first, *second);
    const QString a = comparison.firstName, b = comparison.secondName;
    m_comparison->setHeaders({u"药物"_s, u"甲：%1"_s.arg(a), u"乙：%1"_s.arg(b)});
    m_comparison->setRows(comparisonRows(comparison));
    m_comparisonView->clearSpans();
    for (int row = 0; row < m_comparison->rowCount(); ++row)
        if (m_comparison->rows()[std::size_t(row)].title)
            m_comparisonView->setSpan(row, 0, 1, int(PlainHeaders.size()));
    m_comparisonView->resizeRowsToContents();
    m_comparisonText = comparison.text();
    m_shown = std::pair(*first, *second);
    announce(comparison.summary());
}

void FormulaComparePage::copyComparison()
{
    copyShown(m_comparisonText, u"请选择两个方剂再复制！"_s);
}

void FormulaComparePage::enterPressed()
{
    // Enter in a picker chooses the formula its text fits and compares.
    for (FormulaPicker *picker : {m_firstPicker, m_secondPicker})
        if (picker->hasFocus())
            if (const QString said = picker->resolve(reference()); !said.isEmpty())
                announce(said);
    compareChosen();
}
