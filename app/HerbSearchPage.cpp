// SPDX-License-Identifier: MIT
#include "app/HerbSearchPage.h"

#include "app/Fonts.h"
#include "app/FormulaHitsModel.h"
#include "app/HerbFactsPanel.h"
#include "app/HerbReference.h"
#include "app/KeyAction.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "herbs/FormulaComparison.h"
#include "herbs/FormulaPrescription.h"
#include "platform/widgets/Application.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString HintText = u"药名以空格、顿号或逗号分开；“-草果”表示不含，“细辛6g”带用量。"_s;
const QString CheckPromptText = u"输入药物后，在此列出其中的十八反、十九畏配伍，孕妇禁用、慎用的药物，"
                                "有毒的药物，以及超出药典用量的剂量。"_s;
// How many names a list in the line under the query box names before "等".
constexpr qsizetype NamesListed = 10;
// The longest name the line shows whole: a longer one is no herb's name.
constexpr qsizetype LongestNameShown = 16;

// Names for the line: the first few, each at most LongestNameShown long,
// then how many there are in all.
QString listed(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names.mid(0, NamesListed))
        shown.append(name.size() <= LongestNameShown
                         ? name
                         : name.left(LongestNameShown) + u"…（共"_s + QString::number(name.size()) + u"字）"_s);
    const QString more = names.size() > NamesListed
                             ? QString(u"等"_s + QString::number(names.size()) + u"味（均列于配伍与用量提示）"_s)
                             : QString();
    return shown.join(u'、') + more;
}

// What was not understood, said first: names matching no herb, names that
// fit several, doses not read, names past the most a query reads.
QString notUnderstood(const HerbQuery &query, const Prescription &checked)
{
    QStringList clauses;
    if (!checked.unrecognised.isEmpty())
        clauses.append(u"未能识别，未作检查："_s + listed(checked.unrecognised));
    QStringList ambiguous;
    for (const AmbiguousName &name : checked.ambiguous)
        ambiguous.append(name.written);
    if (!ambiguous.isEmpty())
        clauses.append(u"可指多味药，未作检查："_s + listed(ambiguous));
    QStringList doses;
    for (const QueryTerm &term : query.terms)
        if (term.dose && !term.dose->understood())
            doses.append(term.text + u' ' + term.dose->written);
    if (!doses.isEmpty())
        clauses.append(u"剂量无法识别："_s + listed(doses));
    if (!query.unread.isEmpty())
        clauses.append(u"只查前%1味，其余%2味未查"_s.arg(MaxQueryTerms).arg(query.unread.size()));
    return clauses.isEmpty() ? QString() : clauses.join(u"；"_s) + u"。"_s;
}

// How the names that were understood were read.
QString understoodReading(const HerbQuery &query)
{
    QStringList clauses;
    for (const QueryTerm &term : query.terms)
        if (term.match.by != HerbMatch::By::Nothing)
            clauses.append(term.reading);
    return clauses.isEmpty() ? QString() : u"读作："_s + clauses.join(u"；"_s);
}

} // namespace

HerbSearchPage::HerbSearchPage(HerbReference &reference, QWidget *parent)
    : HerbPage(reference, u"按药查方"_s, parent)
{
    createQueryRow();
    placeAnnouncement(37, 52, 2);
    announce(HintText);
    createFormulaList();
    createCheckArea();
    setFocusOrder({m_queryBox, m_queryButton, m_checkFormulaButton, m_formulaList, m_checkArea,
                   m_factsPanel->herbList(), m_factsPanel->factsView()});
    connectControls();
    startIndex();
}

void HerbSearchPage::createQueryRow()
{
    m_queryBox = placeControl(new QLineEdit(this), 8, 12, 437, 21);
    // A paste of any length is read whole: what is past the most a query
    // reads is said, never cut off unseen.
    m_queryBox->setMaxLength(std::numeric_limits<int>::max());
    m_queryBox->setPlaceholderText(u"如：桂枝 芍药 -麻黄"_s);
    m_queryBox->setAccessibleName(u"药物查询"_s);
    m_queryBox->setAccessibleDescription(HintText + u"按回车查询。"_s);
    m_queryBox->setFrame(false);
    m_queryBox->setProperty("bevel", u"tile"_s);
    m_queryButton = pageButton(u"查询"_s, this, 452, 9);
    m_queryButton->setAccessibleDescription(u"列出含这些药物的方剂，并检查配伍与用量"_s);
    m_checkFormulaButton = pageButton(u"检查此方"_s, this, 531, 9);
    m_checkFormulaButton->setAccessibleDescription(u"按方剂列表中所选方剂的组成与剂量检查配伍与用量（Ctrl+K）"_s);
}

void HerbSearchPage::createFormulaList()
{
    pageLabel(u"含这些药物的方剂"_s, this, 8, 70);
    m_unreadableNote = placeControl(new QLabel(this), 130, 70, 478, 14);
    m_unreadableNote->setTextFormat(Qt::PlainText);
    m_unreadableNote->setAccessibleName(u"组成无法解密的方剂：无"_s);
    m_unreadableNote->hide(); // until the index names formulas it could not read
    m_formulas = new FormulaHitsModel(this);
    m_formulaList = placeControl(new ResultTable(this), 7, 86, 601, 122);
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
    m_formulaList->setAccessibleDescription(
        u"按回车或双击，在信息管理页打开该方剂；按Ctrl+K，按其组成与剂量检查配伍与用量"_s);
}

void HerbSearchPage::createCheckArea()
{
    pageLabel(u"配伍与用量提示"_s, this, 8, 212);
    m_checkNotice = placeControl(new QLabel(HerbReference::checkNotice(), this), 8, 228, 600, 14);
    m_checkNotice->setTextFormat(Qt::PlainText);
    m_checkArea = readingArea(this, 16, 7, 245, 381, 192);
    m_checkArea->setAccessibleName(u"配伍与用量提示"_s);
    m_checkArea->setAccessibleDescription(HerbReference::checkNotice());
    showSpacedText(m_checkArea, CheckPromptText);
    m_factsPanel = placeControl(new HerbFactsPanel(this, 78), 392, 245, 216, 192);
}

void HerbSearchPage::connectControls()
{
    connect(m_queryButton, &QPushButton::clicked, this, [this] { runGuarded([this] { runQuery(); }); });
    connect(m_checkFormulaButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { checkCurrentFormula(); }); });
    addKeyAction(m_formulaList, CheckFormulaKey, [this] { runGuarded([this] { checkCurrentFormula(); }); });
    connect(m_formulaList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &cell) {
        m_formulaList->setCurrentIndex(cell);
        openCurrentFormula();
    });
    connect(m_formulaList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { runGuarded([this] { listHerbs(); }); });
}

void HerbSearchPage::indexReady()
{
    showUnreadable();
    if (m_checkedFormula)
        checkFormula(*m_checkedFormula);
    else if (m_queried)
        runQuery();
}

void HerbSearchPage::showUnreadable()
{
    const QStringList unreadable = reference().unreadableFormulas();
    const QString text = unreadable.isEmpty()
                             ? QString()
                             : u"另有%1个方剂组成无法解密，未列入："_s.arg(unreadable.size()) + unreadable.join(u'、');
    m_unreadableNote->setText(
        m_unreadableNote->fontMetrics().elidedText(text, Qt::ElideRight, m_unreadableNote->width()));
    m_unreadableNote->setToolTip(text);
    m_unreadableNote->setAccessibleName(text.isEmpty() ? u"组成无法解密的方剂：无"_s : text);
    m_unreadableNote->setVisible(!text.isEmpty());
}

void HerbSearchPage::runQuery()
{
    const QString text = m_queryBox->text();
    if (text.trimmed().isEmpty()) {
        announce(u"请输入药名。"_s + HintText);
        return;
    }
    m_queried = true;
    m_checkedFormula.reset();
    const HerbQuery query = reference().readQuery(text);
    showResults(query, prescriptionOf(query), u"所查药物"_s, QString());
}

void HerbSearchPage::checkFormula(qint64 number)
{
    const FormulaDetails details = reference().formulaDetails(number);
    const Formula &formula = details.formula;
    m_checkedFormula = number;
    if (!formula.deciphered) {

        m_checkedHerbs.clear();
        m_formulas->setHits({});
        listHerbs();
        const QString said =
            u"方剂“"_s + formula.name + u"”的"_s + FormulaComparison::unreadableComposition() + u"，未作检查。"_s;
        showSpacedText(m_checkArea, said);
        announce(said);
        return;
    }
    QStringList names;
    for (const FormulaHerb &herb : formula.herbs)
        names.append(herb.written);
    m_queryBox->setText(names.join(u' '));
    showResults(reference().readQuery(m_queryBox->text()), prescriptionOf(formula), formula.name,
                formulaCheckReading(formula) + u"。"_s);
}

void HerbSearchPage::showResults(const HerbQuery &query, const Prescription &checked, const QString &where,
                                 const QString &lead)
{
    m_formulas->setHits(reference().search(query));
    m_checkedHerbs.clear();
    for (const PrescribedHerb &herb : checked.herbs)
        m_checkedHerbs.emplace_back(herb.entry, HerbReference::herbName(herb.entry));
    for (const AmbiguousName &name : checked.ambiguous)
        for (const int entry : name.candidates)
            m_checkedHerbs.emplace_back(entry, HerbReference::herbName(entry));
    for (const QString &name : checked.unrecognised)
        m_checkedHerbs.emplace_back(-1, name);
    m_checkedWhere = where;
    if (m_formulas->rowCount() > 0)
        m_formulaList->setCurrentIndex(m_formulas->index(0, 0));
    listHerbs();
    const QString check = HerbReference::check(checked).text();
    showSpacedText(m_checkArea, check.isEmpty() ? CheckPromptText : check);

    const QString reading = lead.isEmpty() ? understoodReading(query) : QString();
    const QString unread = notUnderstood(query, checked);
    if (lead.isEmpty() && reading.isEmpty() && unread.isEmpty()) {
        announce(u"请输入药名。"_s + HintText);
        return;
    }
    const qsizetype unreadable = reference().unreadableFormulas().size();
    const QString found = !reference().isReady()        ? u"方剂组成读取中，读完即列出方剂。"_s
                          : m_formulas->rowCount() == 0 ? u"未找到含这些药物的方剂。"_s
                                                        : u"找到%1个方剂。"_s.arg(m_formulas->rowCount());
    const QString left =
        unreadable > 0 && reference().isReady() ? u"另有%1个方剂组成无法解密，未列入。"_s.arg(unreadable) : QString();
    announce(unread + lead + found + left + reading);
}

void HerbSearchPage::listHerbs()
{
    std::vector<HerbFactsPanel::NamedHerb> herbs;
    for (const auto &[entry, name] : m_checkedHerbs)
        herbs.push_back({entry, name, m_checkedWhere});
    const QModelIndex current = m_formulaList->currentIndex();
    if (current.isValid() && current.row() < m_formulas->rowCount()) {
        const FormulaHit hit = m_formulas->hit(current.row());
        for (const QStringList &list : {hit.matched, hit.added})
            for (const QString &name : list)
                herbs.push_back({HerbReference::herbEntry(name), name, hit.name});
    }
    m_factsPanel->setHerbs(herbs);
}

void HerbSearchPage::checkCurrentFormula()
{
    const QModelIndex current = m_formulaList->currentIndex();
    if (!current.isValid()) {
        announce(u"请先查询，并在方剂列表中选择一个方剂，再检查此方。"_s);
        return;
    }
    checkFormula(current.data(FormulaHitsModel::KeyRole).toLongLong());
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
