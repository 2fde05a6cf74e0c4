// SPDX-License-Identifier: MIT
#include "app/FormulaComparePage.h"

#include "app/Fonts.h"
#include "app/HerbBackend.h"
#include "app/PageLayout.h"
#include "platform/data/UserError.h"
#include "platform/widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

constexpr int IdRole = Qt::UserRole;
constexpr int KeysRole = Qt::UserRole + 1;

const QString PromptText = u"选择方剂甲和方剂乙后，在此对比两方的组成、功用和主治。"_s;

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
    QStringList splitPath(const QString &path) const override { return {HerbBackend::folded(path)}; }
};

QComboBox *picker(QWidget *parent, const QString &name, int left)
{
    auto *result = placeControl(new QComboBox(parent), left, 11, 160, 22);
    result->setEditable(true);
    result->setInsertPolicy(QComboBox::NoInsert);
    result->setMaxVisibleItems(16);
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

QString cell(const QString &text, const QString &attributes = QString())
{
    return u"<td%1>%2</td>"_s.arg(attributes, text.toHtmlEscaped().replace(u'\n', u"<br>"_s));
}

} // namespace

FormulaComparePage::FormulaComparePage(HerbBackend &backend, QWidget *parent)
    : QGroupBox(parent)
    , m_backend(backend)
{
    createControls();
    connect(m_copyButton, &QPushButton::clicked, this, &FormulaComparePage::copyComparison);
    for (QComboBox *picker : {m_firstPicker, m_secondPicker})
        connect(picker, &QComboBox::currentIndexChanged, this, &FormulaComparePage::compareChosen);
    connect(&m_backend, &HerbBackend::progress, this, [this](int done, int total) {
        m_progressBar->setRange(0, std::max(total, 1));
        m_progressBar->setValue(std::clamp(done, 0, std::max(total, 1)));
        m_progressBar->show();
    });
    connect(&m_backend, &HerbBackend::ready, this, &FormulaComparePage::fillPickers);
    connect(&m_backend, &HerbBackend::failed, this, [this](const QString &message) {
        m_progressBar->hide();
        setSummary(message);
    });
    if (m_backend.isReady())
        fillPickers();
    else
        m_backend.load();
}

FormulaComparePage::~FormulaComparePage() = default;

void FormulaComparePage::createControls()
{
    setAccessibleName(u"方剂对比"_s);
    m_formulas = new QStandardItemModel(this);

    m_firstLabel = pageLabel(u"方剂甲"_s, this, 8, 15);
    m_firstPicker = picker(this, u"方剂甲"_s, 52);
    m_secondLabel = pageLabel(u"方剂乙"_s, this, 226, 15);
    m_secondPicker = picker(this, u"方剂乙"_s, 270);
    m_firstLabel->setBuddy(m_firstPicker);
    m_secondLabel->setBuddy(m_secondPicker);
    for (QComboBox *picker : {m_firstPicker, m_secondPicker}) {
        picker->setModel(m_formulas);
        picker->setCompleter(new FormulaCompleter(m_formulas, picker));
        picker->setCurrentIndex(-1);
    }
    m_copyButton = pageButton(u"复制"_s, this, 452, 9);
    m_copyButton->setAccessibleDescription(u"把两方的对比复制到剪贴板"_s);

    m_summaryLine = placeControl(new QLabel(this), 8, 40, 600, 15);
    m_summaryLine->setTextFormat(Qt::PlainText);
    setSummary(u"选择方剂甲和方剂乙进行对比。"_s);
    m_progressBar = placeControl(new QProgressBar(this), 140, 39, 467, 16);
    m_progressBar->setFormat(u"正在读取方剂组成 %p%"_s);
    m_progressBar->setRange(0, 0);
    m_progressBar->setAccessibleName(u"正在读取方剂组成"_s);

    m_comparisonTitle = pageLabel(u"组成对比"_s, this, 8, 62);
    m_comparisonView = placeControl(new QTextEdit(this), 7, 79, 601, 358);
    m_comparisonView->setFont(songFont(16));
    m_comparisonView->setReadOnly(true);
    m_comparisonView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_comparisonView->setTabChangesFocus(true);
    m_comparisonView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comparisonView->setProperty("bevel", u"tile"_s);
    m_comparisonView->setPlainText(PromptText);
    m_comparisonView->setAccessibleName(u"组成对比"_s);

    for (QWidget *passive : std::initializer_list<QWidget *>{this, m_firstLabel, m_secondLabel, m_summaryLine,
                                                             m_progressBar, m_comparisonTitle})
        passive->setFocusPolicy(Qt::NoFocus);
}

QList<QWidget *> FormulaComparePage::focusOrder() const
{
    return {m_firstPicker, m_secondPicker, m_copyButton, m_comparisonView};
}

void FormulaComparePage::fillPickers()
{
    m_progressBar->hide();
    if (m_formulas->rowCount() > 0)
        return;
    const QSignalBlocker blockFirst(m_firstPicker), blockSecond(m_secondPicker);
    const QString firstText = m_firstPicker->currentText(), secondText = m_secondPicker->currentText();
    for (const FormulaChoice &choice : m_backend.formulas()) {
        auto *item = new QStandardItem(choice.name);
        item->setData(choice.id, IdRole);
        item->setData(QString(HerbBackend::folded(choice.name) + u' ' + choice.keys), KeysRole);
        m_formulas->appendRow(item);
    }
    // What was typed while the names were being read stays.
    m_firstPicker->setCurrentIndex(-1);
    m_secondPicker->setCurrentIndex(-1);
    m_firstPicker->setEditText(firstText);
    m_secondPicker->setEditText(secondText);
    setSummary(u"共%1个方剂可选。"_s.arg(m_formulas->rowCount()));
}

void FormulaComparePage::resolvePicker(QComboBox *picker)
{
    const QString text = picker->currentText().trimmed();
    if (text.isEmpty())
        return;
    if (picker->currentIndex() >= 0 && picker->itemText(picker->currentIndex()) == text)
        return;
    const std::optional<qint64> id = m_backend.findFormula(text);
    const int row = id ? picker->findData(*id, IdRole) : -1;
    if (row < 0) {
        setSummary(u"没有找到方剂“%1”。"_s.arg(text));
        return;
    }
    picker->setCurrentIndex(row);
}

std::optional<qint64> FormulaComparePage::chosenFormula(QComboBox *picker) const
{
    const int row = picker->currentIndex();
    if (row < 0 || picker->itemText(row) != picker->currentText())
        return std::nullopt;
    return picker->itemData(row, IdRole).toLongLong();
}

void FormulaComparePage::compareChosen()
{
    const std::optional<qint64> first = chosenFormula(m_firstPicker), second = chosenFormula(m_secondPicker);
    if (!first || !second)
        return;
    std::optional<FormulaComparison> comparison;
    try {
        comparison = m_backend.compare(*first, *second);
    } catch (const UserError &error) {
        setSummary(error.message());
        return;
    }
    if (!comparison) {
        setSummary(u"无法对比这两个方剂。"_s);
        return;
    }
    showComparison(*comparison);
}

void FormulaComparePage::showComparison(const FormulaComparison &comparison)
{
    m_comparisonText = comparison.text();

    // As a table: the herbs by group with each formula's dose, then the
    // two formulas' actions and indications side by side.
    const QString first = comparison.firstName, second = comparison.secondName;
    QString html = u"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
                   "style=\"border-collapse:collapse; border-color:#C9C3B2\">"_s;
    html += u"<tr>"_s + cell(u"药物"_s, u" width=\"20%\" bgcolor=\"#E6E1D2\""_s)
            + cell(u"甲：%1"_s.arg(first), u" width=\"40%\" bgcolor=\"#E6E1D2\""_s)
            + cell(u"乙：%1"_s.arg(second), u" width=\"40%\" bgcolor=\"#E6E1D2\""_s) + u"</tr>"_s;
    const auto herbRows = [&](const QString &title, const std::vector<ComparedHerb> &herbs) {
        html += u"<tr>"_s + cell(title + u"（"_s + QString::number(herbs.size()) + u"味）"_s, u" colspan=\"3\""_s)
                + u"</tr>"_s;
        for (const ComparedHerb &herb : herbs)
            html += u"<tr>"_s + cell(herb.name) + cell(doseOrDash(herb.firstDose)) + cell(doseOrDash(herb.secondDose))
                    + u"</tr>"_s;
    };
    herbRows(u"两方共有"_s, comparison.both);
    herbRows(u"仅%1有"_s.arg(first), comparison.onlyFirst);
    herbRows(u"仅%1有"_s.arg(second), comparison.onlySecond);
    html +=
        u"<tr>"_s + cell(u"功用"_s) + cell(comparison.firstFunctions) + cell(comparison.secondFunctions) + u"</tr>"_s;
    html += u"<tr>"_s + cell(u"主治"_s) + cell(comparison.firstIndications) + cell(comparison.secondIndications)
            + u"</tr>"_s;
    html += u"</table>"_s;
    m_comparisonView->setHtml(html);

    setSummary(comparison.summary());
}

void FormulaComparePage::setSummary(const QString &text)
{
    // Announced as the query page's line is (a name change).
    m_summaryLine->setAccessibleName(text);
    m_summaryLine->setToolTip(text);
    m_summaryLine->setText(m_summaryLine->fontMetrics().elidedText(text, Qt::ElideRight, m_summaryLine->width()));
}

void FormulaComparePage::copyComparison()
{
    if (m_comparisonText.isEmpty()) {
        ShowMessage(u"请选择两个方剂再复制！"_s);
        return;
    }
    QGuiApplication::clipboard()->setText(m_comparisonText);
    ShowMessage(u"该信息已经拷贝到剪切板."_s);
}

void FormulaComparePage::keyPressEvent(QKeyEvent *event)
{
    // Enter in a picker chooses the formula its text names and compares;
    // Enter never reaches the catalogue page's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        for (QComboBox *picker : {m_firstPicker, m_secondPicker})
            if (picker->hasFocus())
                resolvePicker(picker);
        compareChosen();
        return;
    }
    QGroupBox::keyPressEvent(event);
}
