// SPDX-License-Identifier: MIT
#include "app/MyFormulasPage.h"

#include "app/AnnouncementLine.h"
#include "app/Fonts.h"
#include "app/MyFormulas.h"
#include "app/NoteEditor.h"
#include "app/PageLayout.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/FileDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

const QString NoNoteText = u"在上面的列表中选择一个方剂，即可在此写它的笔记。"_s;
const QString ExchangeFilter = u"文本文件 (*.txt);;所有文件 (*)"_s;

struct Kept
{
    QHash<QString, FormulaSummary> summaries;
    QHash<QString, QString> notes;

    QStringList cells(const QString &name) const
    {
        const auto found = summaries.constFind(name);
        const bool known = found != summaries.cend();
        return {name, known ? found->source : u"（方剂库中没有）"_s, known ? found->category : QString(),
                notes.contains(name) ? u"有"_s : QString()};
    }
};

QString firstLine(const QString &text)
{
    return text.section(u'\n', 0, 0).trimmed();
}

std::vector<TextTableModel::Row> favouriteRows(const QList<Favourite> &favourites, const Kept &kept)
{
    std::vector<TextTableModel::Row> rows;
    for (const Favourite &favourite : favourites)
        rows.push_back({kept.cells(favourite.name) << firstLine(kept.notes.value(favourite.name)), favourite.name});
    return rows;
}

std::vector<TextTableModel::Row> historyRows(const QStringList &names, const Kept &kept)
{
    std::vector<TextTableModel::Row> rows;
    for (const QString &name : names)
        rows.push_back({kept.cells(name), name});
    return rows;
}

QString chosenName(const ResultTable *list)
{
    return list->currentIndex().data(TextTableModel::KeyRole).toString();
}

// Makes the row of `name` current again after a refill, or the first row.
void restoreCurrent(ResultTable *list, const TextTableModel *model, const QString &name)
{
    int row = 0;
    for (std::size_t i = 0; i < model->rows().size(); ++i)
        if (model->rows()[i].key.toString() == name)
            row = int(i);
    if (model->rowCount() > 0)
        list->setCurrentIndex(model->index(row, 0));
}

} // namespace

MyFormulasPage::MyFormulasPage(MyFormulas &formulas, QWidget *parent)
    : QGroupBox(parent)
    , m_formulas(formulas)
{
    setAccessibleName(u"我的方剂"_s);
    setFocusPolicy(Qt::NoFocus);
    createTopRow();
    m_announcementLine = placeControl(new AnnouncementLine(this), 8, 40, 600, 15);
    pageLabel(u"收藏的方剂"_s, this, 8, 60);
    m_favourites = new TextTableModel({u"方名"_s, u"出处"_s, u"分类"_s, u"笔记"_s, u"笔记首行"_s}, this);
    m_favouriteList = createList(m_favourites, u"收藏的方剂"_s, 76, 130);
    pageLabel(u"最近查看"_s, this, 8, 212);
    m_history = new TextTableModel({u"方名"_s, u"出处"_s, u"分类"_s, u"笔记"_s}, this);
    m_historyList = createList(m_history, u"最近查看"_s, 228, 98);
    createNoteEditor();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!focusOrder().contains(child))
            child->setFocusPolicy(Qt::NoFocus);
    connectLists();
    auto *toggle = new QShortcut(QKeySequence(u"Ctrl+D"_s), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(toggle, &QShortcut::activated, this, [this] { runGuarded([this] { toggleChosenFavourite(); }); });
    const QSignalBlocker quiet(m_keepHistory);
    m_keepHistory->setChecked(m_formulas.keepsHistory());
    connect(&m_formulas, &MyFormulas::changed, this, [this] {
        m_stale = true;
        if (isVisible())
            refresh();
    });
}

QList<QWidget *> MyFormulasPage::focusOrder() const
{
    return {m_keepHistory, m_exportButton, m_importButton, m_favouriteList, m_historyList, m_noteEditor};
}

void MyFormulasPage::createTopRow()
{
    m_keepHistory = placeControl(new QCheckBox(u"保留查看记录"_s, this), 8, 12, 200, 21);
    m_keepHistory->setAccessibleDescription(u"勾选后，最近查看的方剂在下次启动时仍在；取消勾选会删除保存的记录"_s);
    connect(m_keepHistory, &QCheckBox::toggled, this,
            [this](bool keep) { runGuarded([&] { keepHistoryToggled(keep); }); });
    m_exportButton = pageButton(u"导出"_s, this, 372, 9);
    m_exportButton->setAccessibleDescription(u"把收藏和笔记导出为一个文本文件"_s);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { runGuarded([this] { exportFile(); }); });
    m_importButton = pageButton(u"导入"_s, this, 452, 9);
    m_importButton->setAccessibleDescription(u"从导出的文本文件合并收藏和笔记，不删除已有的"_s);
    connect(m_importButton, &QPushButton::clicked, this, [this] { runGuarded([this] { importFile(); }); });
}

ResultTable *MyFormulasPage::createList(TextTableModel *model, const QString &name, int top, int height)
{
    auto *list = placeControl(new ResultTable(this), 7, top, 601, height);
    list->setModel(model);
    list->setFont(songFont(16));
    list->horizontalHeader()->setFont(songFont(13));
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(songFont(16)).height() + 4);
    list->setColumnWidth(0, 140);
    list->setColumnWidth(1, 120);
    list->setColumnWidth(2, 150);
    list->setColumnWidth(3, 40);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAccessibleName(name);
    list->setAccessibleDescription(u"按回车或双击，在信息管理页打开该方剂；Ctrl+D 收藏或取消收藏"_s);
    return list;
}

void MyFormulasPage::createNoteEditor()
{
    m_noteLabel = pageLabel(u"方剂笔记"_s, this, 8, 332);
    m_noteEditor =
        new NoteEditor([this](const QString &name, const QString &text) { m_formulas.saveNote(name, text); }, this);
    placeControl(m_noteEditor, 7, 348, 601, 89);
    m_noteEditor->setFont(songFont(16));
    m_noteEditor->setPlaceholderText(NoNoteText);
    m_noteEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_noteEditor->setProperty("bevel", u"tile"_s);
    m_noteEditor->setAccessibleName(u"方剂笔记"_s);
    m_noteEditor->setAccessibleDescription(NoNoteText);
    connect(m_noteEditor, &NoteEditor::saved, this, [this] { runGuarded([this] { noteSaved(); }); });
    connect(m_noteEditor, &NoteEditor::failed, this, &MyFormulasPage::announce);
}

void MyFormulasPage::connectLists()
{
    for (ResultTable *list : {m_favouriteList, m_historyList}) {
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, list] {
            if (!m_refilling)
                runGuarded([&] { choose(list); });
        });
        connect(list, &QAbstractItemView::clicked, this, [this, list] { runGuarded([&] { choose(list); }); });
        connect(list, &QAbstractItemView::doubleClicked, this, [this, list] { openChosen(list); });
    }
}

void MyFormulasPage::showEvent(QShowEvent *event)
{
    QGroupBox::showEvent(event);
    if (m_stale)
        runGuarded([this] { refresh(); });
}

void MyFormulasPage::refresh()
{
    const QList<Favourite> favourites = m_formulas.favourites();
    const QStringList history = m_formulas.history();
    QStringList names = history;
    for (const Favourite &favourite : favourites)
        names << favourite.name;
    const Kept kept{m_formulas.summaries(names), m_formulas.notes()};
    const QString favourite = chosenName(m_favouriteList), viewed = chosenName(m_historyList);
    m_refilling = true;
    m_favourites->setRows(favouriteRows(favourites, kept));
    m_history->setRows(historyRows(history, kept));
    restoreCurrent(m_favouriteList, m_favourites, favourite);
    restoreCurrent(m_historyList, m_history, viewed);
    m_refilling = false;
    m_stale = false;
    if (m_noteEditor->formula().isEmpty())
        choose(m_favourites->rowCount() > 0 ? m_favouriteList : m_historyList);
}

void MyFormulasPage::choose(ResultTable *list)
{
    const QString name = chosenName(list);
    if (name.isEmpty() || name == m_noteEditor->formula())
        return;
    if (!m_noteEditor->showNote(name, m_formulas.note(name)))
        return;
    m_noteLabel->setText(u"方剂笔记：%1"_s.arg(name));
    m_noteLabel->adjustSize();
    m_noteEditor->setAccessibleDescription(u"“%1”的笔记，输入即自动保存"_s.arg(name));
}

void MyFormulasPage::openChosen(ResultTable *list)
{
    const QString name = chosenName(list);
    if (!name.isEmpty())
        Q_EMIT openFormula(name);
}

bool MyFormulasPage::flushNote()
{
    return m_noteEditor->flush();
}

void MyFormulasPage::noteSaved()
{
    // The note's mark and first line follow what is typed; the tables keep
    // their rows and the keyboard stays in the editor.
    refresh();
}

void MyFormulasPage::keepHistoryToggled(bool keep)
{
    try {
        m_formulas.setKeepHistory(keep);
    } catch (...) {
        const QSignalBlocker quiet(m_keepHistory);
        m_keepHistory->setChecked(!keep);
        throw;
    }
    announce(keep ? u"已保留查看记录：下次启动时，最近查看的方剂仍在。"_s
                  : u"已不保留查看记录：保存的记录已删除，本次查看的方剂在退出前仍列出。"_s);
}

void MyFormulasPage::exportFile()
{
    flushNote();
    const QString fileName = ChooseFile(window(), {TFileDialogKind::Save, u"导出收藏和笔记"_s,
                                                   QDir::home().filePath(u"我的方剂.txt"_s), ExchangeFilter});
    if (fileName.isEmpty())
        return;
    m_formulas.exportTo(fileName);
    announce(u"收藏和笔记已导出到“%1”。"_s.arg(QDir::toNativeSeparators(fileName)));
}

void MyFormulasPage::importFile()
{
    flushNote();
    const QString fileName =
        ChooseFile(window(), {TFileDialogKind::Open, u"导入收藏和笔记"_s, QDir::homePath(), ExchangeFilter});
    if (fileName.isEmpty())
        return;
    const QString text = m_formulas.importFrom(fileName).text();
    // The note shown may have gained the imported text.
    if (const QString shown = m_noteEditor->formula(); !shown.isEmpty())
        m_noteEditor->showNote(shown, m_formulas.note(shown));
    announce(text);
}

void MyFormulasPage::toggleChosenFavourite()
{
    QString name = m_noteEditor->formula();
    for (ResultTable *list : {m_favouriteList, m_historyList})
        if (list->hasFocus() && !chosenName(list).isEmpty())
            name = chosenName(list);
    if (name.isEmpty()) {
        announce(u"请先在列表中选择一个方剂。"_s);
        return;
    }
    announce((m_formulas.toggleFavourite(name) ? u"已收藏“%1”"_s : u"已取消收藏“%1”"_s).arg(name));
}

void MyFormulasPage::keyPressEvent(QKeyEvent *event)
{
    // Enter that a control leaves unused stays on this page; in a table it
    // opens the formula.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        for (ResultTable *list : {m_favouriteList, m_historyList})
            if (list->hasFocus())
                openChosen(list);
        return;
    }
    QGroupBox::keyPressEvent(event);
}

void MyFormulasPage::announce(const QString &text)
{
    m_announcementLine->announce(text);
}
