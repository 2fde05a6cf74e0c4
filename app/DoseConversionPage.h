// SPDX-License-Identifier: MIT
// The page 古今剂量: a formula picked as on 方剂对比, its doses under a
// published conversion (the catalogue's own grams unless another is
// chosen), a second conversion beside it on request, each herb's grams a
// 剂 and a 服 beside the pharmacopoeia's range, the number of 服 as the 用法
// names it (and as the user corrects it), and the prescription check run on
// the grams a 服, naming the conversion in its lines. 复制 copies it as text.
#pragma once

#include "app/FormulaPicker.h"
#include "app/HerbPage.h"
#include "herbs/FormulaDoses.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ResultTable;
class TextTableModel;

class DoseConversionPage : public HerbPage
{
    Q_OBJECT

public:
    explicit DoseConversionPage(HerbReference &reference, QWidget *parent = nullptr);

    FormulaPicker *formulaPicker() const { return m_formulaPicker; }
    QComboBox *schemeChooser() const { return m_schemeChooser; }
    QCheckBox *sideBySide() const { return m_sideBySide; }
    QComboBox *secondChooser() const { return m_secondChooser; }
    QSpinBox *servings() const { return m_servings; }
    QLabel *servingsSource() const { return m_servingsSource; }
    QPushButton *copyButton() const { return m_copyButton; }
    ResultTable *resultView() const { return m_resultView; }
    TextTableModel *results() const { return m_results; }
    ResultTable *checkView() const { return m_checkView; }
    TextTableModel *checkLines() const { return m_checkLines; }
    // What 复制 copies: empty while no formula is shown.
    QString resultText() const { return m_resultText; }

    // Shows the picked formula under the chosen conversions, or nothing
    // while the picker names none.
    void showChosen();
    void copyResult();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterPressed() override;
    void indexReady() override;

private:
    void createChoosers();
    void createServingsRow();
    void createTables();
    QComboBox *schemeBox(const QString &name, int left, int top);
    void loadFormula(qint64 number);
    void showServingsSource();
    void showComparison();
    void clearResult();

    QStandardItemModel *m_formulas = nullptr;
    FormulaPicker *m_formulaPicker = nullptr;
    QComboBox *m_schemeChooser = nullptr;
    QCheckBox *m_sideBySide = nullptr;
    QComboBox *m_secondChooser = nullptr;
    QSpinBox *m_servings = nullptr;
    QLabel *m_servingsSource = nullptr;
    QPushButton *m_copyButton = nullptr;
    TextTableModel *m_results = nullptr;
    ResultTable *m_resultView = nullptr;
    TextTableModel *m_checkLines = nullptr;
    ResultTable *m_checkView = nullptr;
    std::optional<DosedFormula> m_formula;
    QString m_resultText;
    QString m_shown; // what the tables show, so that the same is not announced twice
};
