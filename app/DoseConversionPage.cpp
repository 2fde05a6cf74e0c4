// SPDX-License-Identifier: MIT
#include "app/DoseConversionPage.h"

#include "app/Fonts.h"
#include "app/HerbReference.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/widgets/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

const QString ChooseText = u"选择方剂，按所选方案折算其剂量。"_s;
const QString ResultPrompt =
    u"选择方剂后，在此列出各药原方剂量、教材所注克数、按所选方案折算的每剂与每服克数，以及药典用量。"_s;
const QString CheckPrompt = u"选择方剂后，在此按所选方案的每服克数检查配伍与用量。"_s;
const QStringList PlainHeaders{u"药物"_s, u"原方剂量"_s, u"教材所注"_s, u"每剂"_s,
                               u"每服"_s, u"药典用量"_s, u"折算依据"_s};
constexpr int MaxServings = 20;

// 药物, 原方剂量, 教材所注, then a 剂 and a 服 for each scheme, 药典用量; the
// basis takes the rest.
void setColumnWidths(ResultTable *view, int columns)
{
    static constexpr int Lead[] = {64, 76, 64};
    for (int column = 0; column + 1 < columns; ++column) {
        const bool last = column + 2 == columns;
        const int width = column < 3 ? Lead[column] : last ? 84 : (column % 2 == 1 ? 84 : 100);
        view->setColumnWidth(column, width);
    }
}

void setPrompt(TextTableModel *model, ResultTable *view, const QStringList &headers, const QString &prompt)
{
    model->setHeaders(headers);
    model->setRows({{{prompt}, {}, true}});
    setColumnWidths(view, int(headers.size()));
    view->clearSpans();
    if (headers.size() > 1)
        view->setSpan(0, 0, 1, int(headers.size()));
    view->resizeRowsToContents();
}

ResultTable *resultTable(QWidget *parent, TextTableModel *model, const QString &name, const QString &description)
{
    auto *view = new ResultTable(parent);
    view->setModel(model);
    view->setFont(songFont(14));
    view->horizontalHeader()->setFont(songFont(12));
    view->setWordWrap(true);
    view->setProperty("spacedRows", true);
    view->setProperty("focusFrame", true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAccessibleName(name);
    view->setAccessibleDescription(description);
    return view;
}

QString titleOf(const DosedFormula &formula)
{
    const QString era = formula.era.isEmpty() ? u"时代未核"_s : formula.era;
    return u"%1（%2，%3）"_s.arg(formula.name, formula.source, era);
}

} // namespace

DoseConversionPage::DoseConversionPage(HerbReference &reference, QWidget *parent)
    : HerbPage(reference, u"古今剂量"_s, parent)
{
    createChoosers();
    placeAnnouncement(40, 39);
    announce(ChooseText);
    createServingsRow();
    createTables();
    clearResult();
    setFocusOrder({m_formulaPicker, m_schemeChooser, m_sideBySide, m_secondChooser, m_servings, m_copyButton,
                   m_resultView, m_checkView});
    const auto guarded = [this] { runGuarded([this] { showChosen(); }); };
    connect(m_formulaPicker, &QComboBox::currentIndexChanged, this, guarded);
    connect(m_formulaPicker, &QComboBox::editTextChanged, this, guarded);
    connect(m_schemeChooser, &QComboBox::currentIndexChanged, this, guarded);
    connect(m_secondChooser, &QComboBox::currentIndexChanged, this, guarded);
    connect(m_sideBySide, &QCheckBox::toggled, this, [this, guarded](bool on) {
        m_secondChooser->setEnabled(on);
        guarded();
    });
    connect(m_servings, &QSpinBox::valueChanged, this, [this, guarded] {
        showServingsSource();
        guarded();
    });
    connect(m_copyButton, &QPushButton::clicked, this, [this] { runGuarded([this] { copyResult(); }); });
    startIndex();
}

QComboBox *DoseConversionPage::schemeBox(const QString &name, int left, int top)
{
    auto *box = placeControl(new QComboBox(this), left, top, 140, 22);
    box->setFont(songFont(13));
    for (const DoseScheme &scheme : HerbReference::doseSchemes()) {
        box->addItem(scheme.name);
        box->setItemData(box->count() - 1, u"%1，%2（%3）"_s.arg(scheme.author, scheme.work, scheme.year),
                         Qt::ToolTipRole);
    }
    box->setAccessibleName(name);
    box->setAccessibleDescription(u"古方剂量折合今之克数所依的方案；“教材用量”取组成所注克数"_s);
    return box;
}

void DoseConversionPage::createChoosers()
{
    m_formulas = new QStandardItemModel(this);
    pageLabel(u"折算方剂"_s, this, 8, 15)
        ->setBuddy(m_formulaPicker = placeControl(
                       new FormulaPicker(m_formulas, u"折算方剂"_s,
                                         u"输入方名（简体或繁体）或拼音（全拼或首字母）选择方剂，按回车折算"_s, this),
                       64, 11, 150, 22));
    pageLabel(u"折算方案"_s, this, 226, 15)->setBuddy(m_schemeChooser = schemeBox(u"折算方案"_s, 282, 11));
    const std::vector<DoseScheme> &schemes = HerbReference::doseSchemes();
    const auto catalogue =
        std::find_if(schemes.begin(), schemes.end(), [](const DoseScheme &scheme) { return scheme.fromComposition; });
    m_schemeChooser->setCurrentIndex(catalogue == schemes.end() ? 0 : int(catalogue - schemes.begin()));
    m_copyButton = pageButton(u"复制"_s, this, 532, 9);
    m_copyButton->setAccessibleDescription(u"把折算结果和用量提示复制到剪贴板"_s);
}

void DoseConversionPage::createServingsRow()
{
    m_sideBySide = placeControl(new QCheckBox(u"并列"_s, this), 8, 61, 48, 20);
    m_sideBySide->setAccessibleName(u"并列对照方案"_s);
    m_sideBySide->setAccessibleDescription(u"选中后，在折算结果中并列第二个方案"_s);
    pageLabel(u"对照方案"_s, this, 58, 64)->setBuddy(m_secondChooser = schemeBox(u"对照方案"_s, 114, 59));
    m_secondChooser->resize(120, 22);
    m_secondChooser->setCurrentIndex(m_schemeChooser->currentIndex() == 0 ? 1 : 0);
    m_secondChooser->setEnabled(false);
    auto *label = pageLabel(u"每剂服数"_s, this, 246, 64);
    m_servings = placeControl(new QSpinBox(this), 302, 59, 60, 22);
    label->setBuddy(m_servings);
    m_servings->setRange(0, MaxServings);
    m_servings->setSpecialValueText(u"未知"_s);
    m_servings->setFont(songFont(13));
    m_servings->setAccessibleName(u"每剂服数"_s);
    m_servings->installEventFilter(this);
    m_servingsSource = placeControl(new QLabel(this), 370, 63, 237, 15);
    m_servingsSource->setTextFormat(Qt::PlainText);
}

void DoseConversionPage::createTables()
{
    pageLabel(u"折算结果"_s, this, 8, 88);
    m_results = new TextTableModel(PlainHeaders, this);
    m_resultView = placeControl(
        resultTable(this, m_results, u"折算结果"_s, u"按方向键逐格阅读，每格读出所在的列；无出处数值之剂量不作折算"_s),
        7, 104, 601, 186);
    pageLabel(u"折算后用量提示"_s, this, 8, 296);
    m_checkLines = new TextTableModel({u"提示"_s}, this);
    m_checkView = placeControl(resultTable(this, m_checkLines, u"折算后用量提示"_s, HerbReference::checkNotice()), 7,
                               312, 601, 125);
    m_checkView->horizontalHeader()->hide();
}

void DoseConversionPage::indexReady()
{
    if (fillFormulaChoices(m_formulas, reference().formulaChoices(), {m_formulaPicker}))
        announce(u"共%1个方剂可选。"_s.arg(m_formulas->rowCount()));
}

void DoseConversionPage::clearResult()
{
    const bool wasShown = !m_shown.isEmpty();
    m_formula.reset();
    m_resultText.clear();
    m_shown.clear();
    setPrompt(m_results, m_resultView, PlainHeaders, ResultPrompt);
    setPrompt(m_checkLines, m_checkView, {u"提示"_s}, CheckPrompt);
    showServingsSource();
    if (wasShown)
        announce(ChooseText);
}

void DoseConversionPage::loadFormula(qint64 number)
{
    clearResult(); // nothing stale stays when the reading fails
    DosedFormula formula = reference().dosedFormula(number);
    const QSignalBlocker blocker(m_servings);
    m_servings->setValue(formula.servings ? std::min(formula.servings->count, MaxServings) : 0);
    m_formula = std::move(formula);
    showServingsSource();
}

void DoseConversionPage::showServingsSource()
{
    QString text;
    if (m_formula && m_formula->servings) {
        text = u"据用法“%1”读得%2服"_s.arg(m_formula->servings->readFrom, QString::number(m_formula->servings->count));
        if (m_servings->value() != m_formula->servings->count)
            text += m_servings->value() > 0 ? u"，现按%1服"_s.arg(m_servings->value()) : u"，现作未知"_s;
    } else if (m_formula) {
        text = m_servings->value() > 0 ? u"用法未载服数，现按%1服"_s.arg(m_servings->value())
                                       : u"用法未载服数，可在此输入"_s;
    }
    m_servingsSource->setText(text);
    m_servingsSource->setToolTip(text);
    m_servings->setAccessibleDescription(text.isEmpty() ? u"一剂分几服，用以算每服克数"_s : text);
}

void DoseConversionPage::showChosen()
{
    const std::optional<qint64> number = m_formulaPicker->chosenFormula();
    if (!number) {
        clearResult();
        return;
    }
    if (!m_formula || m_formula->number != *number)
        loadFormula(*number);
    showComparison();
}

void DoseConversionPage::showComparison()
{
    const std::vector<DoseScheme> &all = HerbReference::doseSchemes();
    std::vector<const DoseScheme *> schemes{&all[std::size_t(m_schemeChooser->currentIndex())]};
    if (m_sideBySide->isChecked() && m_secondChooser->currentIndex() != m_schemeChooser->currentIndex())
        schemes.push_back(&all[std::size_t(m_secondChooser->currentIndex())]);
    const DoseComparison comparison = HerbReference::compareDoses(*m_formula, schemes, m_servings->value());
    std::vector<TextTableModel::Row> rows;
    for (const QStringList &cells : comparison.rows)
        rows.push_back({cells, {}, false});
    // A scheme's columns read on two lines: 傅延龄 over 每服（3服）.
    QStringList headers = comparison.headers;
    for (QString &header : headers)
        header.replace(u'·', u'\n');
    m_results->setHeaders(headers);
    m_results->setRows(std::move(rows));
    m_resultView->clearSpans();
    setColumnWidths(m_resultView, int(comparison.headers.size()));
    m_resultView->resizeRowsToContents();
    std::vector<TextTableModel::Row> lines{{{comparison.heading}, {}, true}};
    for (const CheckLine &line : comparison.check.lines)
        lines.push_back({{line.text}, {}, false});
    m_checkLines->setRows(std::move(lines));
    m_checkView->clearSpans();
    m_checkView->resizeRowsToContents();
    m_resultText = titleOf(*m_formula) + u'\n' + comparison.text();
    if (std::exchange(m_shown, m_resultText) != m_resultText)
        announce(comparison.summary);
}

void DoseConversionPage::copyResult()
{
    copyShown(m_resultText, u"请选择方剂再复制！"_s);
}

bool DoseConversionPage::eventFilter(QObject *watched, QEvent *event)
{
    // The number selected on entry is let go quietly as the box is left: a
    // reader told of it says "text unselected" over the next control.
    if (watched == m_servings && event->type() == QEvent::FocusOut)
        if (auto *box = m_servings->findChild<QLineEdit *>(); box && box->hasSelectedText()) {
            const auto children = box->children();
            const auto text = std::find_if(children.cbegin(), children.cend(),
                                           [](const QObject *child) { return child->inherits("QWidgetLineControl"); });
            const QSignalBlocker quiet(text == children.cend() ? nullptr : *text);
            box->deselect();
        }
    return HerbPage::eventFilter(watched, event);
}

void DoseConversionPage::enterPressed()
{
    // Enter in the picker takes the formula its text fits and converts it.
    if (m_formulaPicker->hasFocus())
        if (const QString said = m_formulaPicker->resolve(reference()); !said.isEmpty())
            announce(said);
    showChosen();
}
