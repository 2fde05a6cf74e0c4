// SPDX-License-Identifier: MIT
// The page 按药查方: a query of herbs, the formulas that hold them (best
// first), the check of the herbs as entered (十八反/十九畏, pregnancy,
// toxicity, doses) or of a formula's own herbs and grams, and the facts of
// each herb named. Enter or a double click on a formula asks the window to
// open it on the catalogue page; 检查此方 or Ctrl+K checks it.
#pragma once

#include "app/HerbPage.h"
#include "herbs/HerbIndex.h"

#include <optional>
#include <vector>

class HerbFactsPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class ResultTable;
class FormulaHitsModel;
struct Prescription;

// The key that checks a formula by its own herbs: in the formula list here,
// and on the catalogue page in the grid and the description.
inline constexpr QKeyCombination CheckFormulaKey = Qt::CTRL | Qt::Key_K;

class HerbSearchPage : public HerbPage
{
    Q_OBJECT

public:
    explicit HerbSearchPage(HerbReference &reference, QWidget *parent = nullptr);

    QLineEdit *queryBox() const { return m_queryBox; }
    QPushButton *queryButton() const { return m_queryButton; }
    QPushButton *checkFormulaButton() const { return m_checkFormulaButton; }
    ResultTable *formulaList() const { return m_formulaList; }
    FormulaHitsModel *formulas() const { return m_formulas; }
    QLabel *unreadableNote() const { return m_unreadableNote; }
    QLabel *checkNotice() const { return m_checkNotice; }
    QTextEdit *checkArea() const { return m_checkArea; }
    HerbFactsPanel *factsPanel() const { return m_factsPanel; }

    // Reads the query box and shows what it finds.
    void runQuery();
    // Checks the formula (its 编号) by its own herbs and the grams of its
    // composition, and lists the formulas holding those herbs.
    void checkFormula(qint64 number);
    // Checks the formula of the list's current row.
    void checkCurrentFormula();
    // Asks to open the formula of the list's current row.
    void openCurrentFormula();

Q_SIGNALS:
    // The formula (its 编号) to open on the catalogue page.
    void openFormula(qint64 number);

protected:
    void enterPressed() override;
    void indexReady() override;

private:
    void createQueryRow();
    void createFormulaList();
    void createCheckArea();
    void connectControls();
    // Shows the formulas a query finds, the check of `checked` and its herbs
    // (named `where`); says `reading` after what was not understood.
    void showResults(const HerbQuery &query, const Prescription &checked, const QString &where, const QString &reading);
    void showUnreadable();
    void listHerbs();

    QLineEdit *m_queryBox = nullptr;
    QPushButton *m_queryButton = nullptr;
    QPushButton *m_checkFormulaButton = nullptr;
    FormulaHitsModel *m_formulas = nullptr;
    ResultTable *m_formulaList = nullptr;
    QLabel *m_unreadableNote = nullptr;
    QLabel *m_checkNotice = nullptr;
    QTextEdit *m_checkArea = nullptr;
    HerbFactsPanel *m_factsPanel = nullptr;
    std::vector<std::pair<int, QString>> m_checkedHerbs; // entry (or -1) and name, as the check read them
    QString m_checkedWhere;
    bool m_queried = false;
    std::optional<qint64> m_checkedFormula; // the formula last checked by its own herbs
};
