// SPDX-License-Identifier: MIT
#include "app/HerbSearchPage.h"

#include "app/Fonts.h"
#include "app/HerbBackend.h"
#include "app/PageLayout.h"
#include "platform/widgets/Memo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

const QString HintText = u"药名以空格、顿号或逗号分开；“-草果”表示不含，“细辛6g”带用量。"_s;
const QString CheckPromptText = u"输入药物后，在此列出其中的十八反、十九畏配伍，孕妇禁用、慎用的药物，"
                                "有毒的药物，以及超出药典用量的剂量。"_s;

} // namespace

HerbSearchPage::HerbSearchPage(HerbBackend &backend, QWidget *parent)
    : QGroupBox(parent)
    , m_backend(backend)
{
    createControls();
    connect(m_queryButton, &QPushButton::clicked, this, &HerbSearchPage::runQuery);
    connect(m_formulaList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &cell) {
        m_formulaList->setCurrentIndex(cell);
        openCurrentFormula();
    });
    connect(&m_backend, &HerbBackend::progress, this, &HerbSearchPage::showProgress);
    connect(&m_backend, &HerbBackend::ready, this, &HerbSearchPage::indexReady);
    connect(&m_backend, &HerbBackend::failed, this, [this](const QString &message) {
        m_progressBar->hide();
        setReading(message);
    });
    if (m_backend.isReady()) {
        m_progressBar->hide();
    } else {
        m_backend.load();
    }
}

void HerbSearchPage::createControls()
{
    setAccessibleName(u"按药查方"_s);

    m_queryBox = placeControl(new QLineEdit(this), 8, 12, 437, 21);
    m_queryBox->setPlaceholderText(u"如：桂枝 芍药 -麻黄"_s);
    m_queryBox->setAccessibleName(u"药物查询"_s);
    m_queryBox->setAccessibleDescription(HintText + u"按回车查询。"_s);
    m_queryBox->setFrame(false);
    m_queryBox->setProperty("bevel", u"tile"_s);
    m_queryButton = pageButton(u"查询"_s, this, 452, 9);
    m_queryButton->setAccessibleDescription(u"列出含这些药物的方剂，并检查配伍与用量"_s);

    m_readingLine = placeControl(new QLabel(this), 8, 40, 600, 15);
    m_readingLine->setTextFormat(Qt::PlainText);
    setReading(HintText);

    m_listTitle = pageLabel(u"含这些药物的方剂"_s, this, 8, 62);
    m_progressBar = placeControl(new QProgressBar(this), 140, 60, 467, 16);
    m_progressBar->setFormat(u"正在读取方剂组成 %p%"_s);
    m_progressBar->setRange(0, 0);
    m_progressBar->setAccessibleName(u"正在读取方剂组成"_s);

    m_formulaList = placeControl(new QTableWidget(0, 4, this), 7, 79, 601, 176);
    m_formulaList->setHorizontalHeaderLabels({u"方名"_s, u"出处"_s, u"相合药物"_s, u"另含药物"_s});
    m_formulaList->setFont(songFont(16));
    m_formulaList->horizontalHeader()->setFont(songFont(13));
    m_formulaList->horizontalHeader()->setHighlightSections(false);
    m_formulaList->horizontalHeader()->setStretchLastSection(true);
    m_formulaList->verticalHeader()->hide();
    m_formulaList->verticalHeader()->setDefaultSectionSize(QFontMetrics(songFont(16)).height() + 4);
    m_formulaList->setColumnWidth(0, 140);
    m_formulaList->setColumnWidth(1, 110);
    m_formulaList->setColumnWidth(2, 170);
    m_formulaList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_formulaList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_formulaList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_formulaList->setTabKeyNavigation(false); // Tab leaves the list
    m_formulaList->setWordWrap(false);
    m_formulaList->setAccessibleName(u"含这些药物的方剂"_s);
    m_formulaList->setAccessibleDescription(u"按回车或双击，在信息管理页打开该方剂"_s);

    m_checkTitle = pageLabel(u"配伍与用量提示"_s, this, 8, 261);
    m_checkNotice = placeControl(new QLabel(HerbBackend::checkNotice(), this), 8, 277, 600, 14);
    m_checkNotice->setTextFormat(Qt::PlainText);
    m_checkArea = new TMemo(this);
    placeControl(m_checkArea, 7, 294, 601, 143);
    m_checkArea->setFont(songFont(16));
    m_checkArea->setReadOnly(true);
    m_checkArea->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_checkArea->setTabChangesFocus(true);
    m_checkArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_checkArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_checkArea->setProperty("bevel", u"tile"_s);
    m_checkArea->SetText(CheckPromptText);
    m_checkArea->setAccessibleName(u"配伍与用量提示"_s);
    m_checkArea->setAccessibleDescription(HerbBackend::checkNotice());

    for (QWidget *passive :
         std::initializer_list<QWidget *>{this, m_readingLine, m_listTitle, m_checkTitle, m_checkNotice, m_progressBar})
        passive->setFocusPolicy(Qt::NoFocus);
}

QList<QWidget *> HerbSearchPage::focusOrder() const
{
    return {m_queryBox, m_queryButton, m_formulaList, m_checkArea};
}

void HerbSearchPage::showProgress(int done, int total)
{
    m_progressBar->setRange(0, std::max(total, 1));
    m_progressBar->setValue(std::clamp(done, 0, std::max(total, 1)));
    m_progressBar->show();
}

void HerbSearchPage::indexReady()
{
    m_progressBar->hide();
    if (m_queried)
        runQuery();
}

void HerbSearchPage::setReading(const QString &text)
{
    // The line shows what fits, the whole text in its tip and to a screen
    // reader; the new name is announced (a name change).
    m_readingLine->setAccessibleName(text);
    m_readingLine->setToolTip(text);
    m_readingLine->setText(m_readingLine->fontMetrics().elidedText(text, Qt::ElideRight, m_readingLine->width()));
}

void HerbSearchPage::runQuery()
{
    const QString text = m_queryBox->text();
    if (text.trimmed().isEmpty()) {
        setReading(u"请输入药名。"_s + HintText);
        return;
    }
    m_queried = true;
    const HerbQueryAnswer answer = m_backend.query(text);
    m_formulaList->setRowCount(0);
    m_formulaList->setRowCount(int(answer.formulas.size()));
    for (int row = 0; row < int(answer.formulas.size()); ++row) {
        const FormulaHit &hit = answer.formulas[std::size_t(row)];
        const QStringList cells{hit.name, hit.source, hit.matched.join(u'、'), hit.added.join(u'、')};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            if (column == 0)
                item->setData(Qt::UserRole, hit.number);
            m_formulaList->setItem(row, column, item);
        }
    }
    if (!answer.formulas.empty())
        m_formulaList->setCurrentCell(0, 0);
    m_checkArea->SetText(answer.checkText.isEmpty() ? CheckPromptText : answer.checkText);

    QString found;
    if (answer.reading.isEmpty()) {
        setReading(u"请输入药名。"_s + HintText);
        return;
    }
    if (!m_backend.isReady())
        found = u"方剂组成读取中，读完即列出方剂。"_s;
    else if (answer.formulas.empty())
        found = u"未找到含这些药物的方剂。"_s;
    else
        found = u"找到%1个方剂。"_s.arg(answer.formulas.size());
    setReading(found + u"读作："_s + answer.reading);
}

void HerbSearchPage::openCurrentFormula()
{
    const int row = m_formulaList->currentRow();
    if (row < 0 || !m_formulaList->item(row, 0))
        return;
    Q_EMIT openFormula(m_formulaList->item(row, 0)->data(Qt::UserRole).toLongLong());
}

void HerbSearchPage::keyPressEvent(QKeyEvent *event)
{
    // Enter that a control leaves unused stays on this page: it runs the
    // query in the query box, opens the formula in the list, and never
    // reaches the catalogue page's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (m_formulaList->hasFocus())
            openCurrentFormula();
        else if (m_queryBox->hasFocus())
            runQuery();
        return;
    }
    QGroupBox::keyPressEvent(event);
}
