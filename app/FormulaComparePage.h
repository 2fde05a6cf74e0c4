// SPDX-License-Identifier: MIT
// The page 方剂对比: two formula pickers that complete on the formula's name
// in either character set and on its pinyin, and the comparison of the two
// as a table: herbs in both with both doses, herbs in only one, then 功用
// and 主治 side by side; 复制 copies it as text.
#pragma once

#include "app/FormulaPicker.h"
#include "app/HerbPage.h"

#include <optional>

class QPushButton;
class QStandardItemModel;
class ResultTable;
class TextTableModel;

class FormulaComparePage : public HerbPage
{
    Q_OBJECT

public:
    explicit FormulaComparePage(HerbReference &reference, QWidget *parent = nullptr);

    FormulaPicker *firstPicker() const { return m_firstPicker; }
    FormulaPicker *secondPicker() const { return m_secondPicker; }
    QPushButton *copyButton() const { return m_copyButton; }
    ResultTable *comparisonView() const { return m_comparisonView; }
    TextTableModel *comparison() const { return m_comparison; }
    // The comparison as copied: empty unless two chosen formulas are shown.
    QString comparisonText() const { return m_comparisonText; }

    // Shows the comparison of the two chosen formulas, or none while either
    // picker names no formula.
    void compareChosen();
    void copyComparison();

protected:
    void enterPressed() override;
    void indexReady() override;

private:
    void createPickers();
    void createComparisonView();
    void clearComparison();

    QStandardItemModel *m_formulas = nullptr;
    FormulaPicker *m_firstPicker = nullptr;
    FormulaPicker *m_secondPicker = nullptr;
    QPushButton *m_copyButton = nullptr;
    TextTableModel *m_comparison = nullptr;
    ResultTable *m_comparisonView = nullptr;
    QString m_comparisonText;
    std::optional<std::pair<qint64, qint64>> m_shown;
};
