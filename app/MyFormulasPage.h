// SPDX-License-Identifier: MIT
// The page 我的方剂: the favourites (收藏的方剂) and the formulas viewed
// (最近查看) as tables, the note of the formula chosen in either (方剂笔记,
// saved as the user types), whether the history is kept across runs, and
// the export and import of favourites and notes. Enter or a double click
// on a formula asks the window to open it on the catalogue page; Ctrl+D
// adds or removes the chosen formula as a favourite.
#pragma once

#include <QGroupBox>

class AnnouncementLine;
class MyFormulas;
class NoteEditor;
class QCheckBox;
class QLabel;
class QPushButton;
class ResultTable;
class TextTableModel;

class MyFormulasPage : public QGroupBox
{
    Q_OBJECT

public:
    explicit MyFormulasPage(MyFormulas &formulas, QWidget *parent = nullptr);

    QCheckBox *keepHistoryBox() const { return m_keepHistory; }
    QPushButton *exportButton() const { return m_exportButton; }
    QPushButton *importButton() const { return m_importButton; }
    ResultTable *favouriteList() const { return m_favouriteList; }
    TextTableModel *favourites() const { return m_favourites; }
    ResultTable *historyList() const { return m_historyList; }
    TextTableModel *history() const { return m_history; }
    NoteEditor *noteEditor() const { return m_noteEditor; }
    AnnouncementLine *announcementLine() const { return m_announcementLine; }
    // The page's controls in their focus order.
    QList<QWidget *> focusOrder() const;

    // Refills both tables from the user's file, each keeping its formula.
    void refresh();
    // Saves the note being typed; false when that failed (it said why).
    bool flushNote();
    void exportFile();
    void importFile();
    // Adds or removes the formula chosen in the focused table, else the
    // one whose note is shown, as a favourite.
    void toggleChosenFavourite();

Q_SIGNALS:
    // The formula (its 方名) to open on the catalogue page.
    void openFormula(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createTopRow();
    ResultTable *createList(TextTableModel *model, const QString &name, int top, int height);
    void createNoteEditor();
    void connectLists();
    void choose(ResultTable *list);
    void openChosen(ResultTable *list);
    void noteSaved();
    void keepHistoryToggled(bool keep);
    void announce(const QString &text);

    MyFormulas &m_formulas;
    QCheckBox *m_keepHistory = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_importButton = nullptr;
    AnnouncementLine *m_announcementLine = nullptr;
    TextTableModel *m_favourites = nullptr;
    ResultTable *m_favouriteList = nullptr;
    TextTableModel *m_history = nullptr;
    ResultTable *m_historyList = nullptr;
    QLabel *m_noteLabel = nullptr;
    NoteEditor *m_noteEditor = nullptr;
    bool m_refilling = false;
    bool m_stale = true;
};
