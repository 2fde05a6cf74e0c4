// SPDX-License-Identifier: MIT
#include "app/FormulaComparePage.h"

#include "app/Fonts.h"
#include "app/HerbReference.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/data/UnicodeTextRules.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

constexpr int NumberRole = Qt::UserRole;
constexpr int KeysRole = Qt::UserRole + 1;

const QString PromptText = u"选择方剂甲和方剂乙后，在此对比两方的组成、功用和主治。"_s;
const QString ChooseText = u"选择方剂甲和方剂乙进行对比。"_s;
const QStringList PlainHeaders{u"药物"_s, u"方剂甲"_s, u"方剂乙"_s};

// Completes on a formula's keys (its name in both character sets, its
// pinyin) anywhere in them, and puts the formula's name into the box.
class FormulaCompleter : public QCompleter
{
public:
    FormulaCompleter(QAbstractItemModel *model, QObject *parent)
        : QCompleter(model, parent)
    {
        setCompletionRole(KeysRole);
        setCaseSensitivity(Qt::CaseInsensitive);
        setFilterMode(Qt::MatchContains);
        setCompletionMode(QCompleter::PopupCompletion);
        setMaxVisibleItems(12);
    }

    QString pathFromIndex(const QModelIndex &index) const override { return index.data(Qt::DisplayRole).toString(); }
    // What is typed is compared folded, as the keys are.
    QStringList splitPath(const QString &path) const override { return {searchFoldedText(path)}; }
};

QComboBox *picker(QWidget *parent, QAbstractItemModel *formulas, const QString &name, int left)
{
    auto *result = placeControl(new QComboBox(parent), left, 11, 160, 22);
    result->setEditable(true);
    result->setInsertPolicy(QComboBox::NoInsert);
    result->setMaxVisibleItems(16);
    result->setModel(formulas);
    auto *completer = new FormulaCompleter(formulas, result);
    result->setCompleter(completer);
    result->setCurrentIndex(-1);
    // The lists read as large as the box (a list is a window of its own,
    // which takes no face from the page).
    result->setFont(songFont(13));
    completer->popup()->setFont(result->font());
    result->view()->setFont(result->font());
    if (auto *list = qobject_cast<QListView *>(completer->popup()))
        list->setSpacing(2);
    result->lineEdit()->setPlaceholderText(u"方名或拼音"_s);
    result->setAccessibleName(name);
    result->lineEdit()->setAccessibleName(name);
    result->view()->setAccessibleName(name + u"可选的方剂"_s);
    result->setAccessibleDescription(u"输入方名（简体或繁体）或拼音（全拼或首字母）选择方剂，按回车对比"_s);
    return result;
}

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
    for (QComboBox *picker : {m_firstPicker, m_secondPicker}) {
        connect(picker, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { compareChosen(); }); });
        connect(picker, &QComboBox::editTextChanged, this, [this] { runGuarded([this] { compareChosen(); }); });
    }
    startIndex();
}

void FormulaComparePage::createPickers()
{
    m_formulas = new QStandardItemModel(this);
    QLabel *firstLabel = pageLabel(u"方剂甲"_s, this, 8, 15);
    m_firstPicker = picker(this, m_formulas, u"方剂甲"_s, 52);
    QLabel *secondLabel = pageLabel(u"方剂乙"_s, this, 226, 15);
    m_secondPicker = picker(this, m_formulas, u"方剂乙"_s, 270);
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
    if (m_formulas->rowCount() > 0)
        return;
    const QSignalBlocker blockFirst(m_firstPicker), blockSecond(m_secondPicker);
    const QString firstText = m_firstPicker->currentText(), secondText = m_secondPicker->currentText();
    for (const FormulaChoice &choice : reference().formulaChoices()) {
        auto *item = new QStandardItem(choice.name);
        item->setData(choice.number, NumberRole);
        item->setData(choice.keys, KeysRole);
        m_formulas->appendRow(item);
    }
    // What was typed while the names were being read stays.
    m_firstPicker->setCurrentIndex(-1);
    m_secondPicker->setCurrentIndex(-1);
    m_firstPicker->setEditText(firstText);
    m_secondPicker->setEditText(secondText);
    announce(u"共%1个方剂可选。"_s.arg(m_formulas->rowCount()));
}

void FormulaComparePage::resolvePicker(QComboBox *picker)
{
    const QString text = picker->currentText().trimmed();
    if (text.isEmpty() || chosenFormula(picker))
        return;
    const std::vector<qint64> fitting = reference().formulasFitting(text);
    if (fitting.size() == 1) {
        picker->setCurrentIndex(picker->findData(fitting.front(), NumberRole));
        return;
    }
    if (fitting.empty()) {
        announce(u"没有找到方剂“%1”。"_s.arg(text));
        return;
    }
    picker->completer()->setCompletionPrefix(text);
    picker->completer()->complete();
    announce(u"“%1”可指%2个方剂，请在列表中选择。"_s.arg(text, QString::number(fitting.size())));
}

std::optional<qint64> FormulaComparePage::chosenFormula(QComboBox *picker) const
{
    const int row = picker->currentIndex();
    if (row < 0 || picker->itemText(row) != picker->currentText())
        return std::nullopt;
    return picker->itemData(row, NumberRole).toLongLong();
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
    const std::optional<qint64> first = chosenFormula(m_firstPicker), second = chosenFormula(m_secondPicker);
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
    if (m_comparisonText.isEmpty()) {
        ShowMessage(u"请选择两个方剂再复制！"_s);
        return;
    }
    ShowMessage(copyTextToClipboard(m_comparisonText) ? u"该信息已经拷贝到剪切板."_s : ClipboardRefusedText);
}

void FormulaComparePage::enterPressed()
{
    // Enter in a picker chooses the formula its text fits and compares.
    for (QComboBox *picker : {m_firstPicker, m_secondPicker})
        if (picker->hasFocus())
            resolvePicker(picker);
    compareChosen();
}
