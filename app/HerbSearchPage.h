// SPDX-License-Identifier: MIT
// The page 按药查方: a query of herbs, the formulas that hold them (best
// first), and the check of the herbs as entered (十八反/十九畏, pregnancy,
// toxicity, doses). Enter or a double click on a formula asks the window to
// open it on the catalogue page.
#pragma once

#include "app/HerbPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class ResultTable;
class FormulaHitsModel;

class HerbSearchPage : public HerbPage
{
    Q_OBJECT

public:
    explicit HerbSearchPage(HerbReference &reference, QWidget *parent = nullptr);

    QLineEdit *queryBox() const { return m_queryBox; }
    QPushButton *queryButton() const { return m_queryButton; }
    ResultTable *formulaList() const { return m_formulaList; }
    FormulaHitsModel *formulas() const { return m_formulas; }
    QLabel *checkNotice() const { return m_checkNotice; }
    QTextEdit *checkArea() const { return m_checkArea; }

    // Reads the query box and shows what it finds.
    void runQuery();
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
    void showCheck(const QString &text);

    QLineEdit *m_queryBox = nullptr;
    QPushButton *m_queryButton = nullptr;
    FormulaHitsModel *m_formulas = nullptr;
    ResultTable *m_formulaList = nullptr;
    QLabel *m_checkNotice = nullptr;
    QTextEdit *m_checkArea = nullptr;
    bool m_queried = false;
};
