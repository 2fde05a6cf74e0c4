// SPDX-License-Identifier: MIT
// A box that picks a formula of the herb reference, as the pages 方剂对比
// and 古今剂量 have it: it completes on the formula's name in either
// character set and on its pinyin (full or initials), and Enter takes the
// formula its text fits. The pickers of a page share one list of formulas,
// filled once the herb index is built.
#pragma once

#include <QComboBox>

#include <optional>
#include <vector>

class HerbReference;
class QStandardItemModel;
struct FormulaChoice;

class FormulaPicker : public QComboBox
{
    Q_OBJECT

public:
    // `name` for a screen reader; `description` says what choosing does.
    FormulaPicker(QStandardItemModel *formulas, const QString &name, const QString &description,
                  QWidget *parent = nullptr);

    // The formula (its 编号) the box names, nullopt while its text names none.
    std::optional<qint64> chosenFormula() const;
    // Makes the formula that the text fits the choice, or opens the list of
    // the several it fits; returns what to announce, empty when nothing.
    QString resolve(const HerbReference &reference);
};

// Fills the pickers' shared list with the formulas once; what was typed
// into each picker meanwhile stays. False when it was filled already.
bool fillFormulaChoices(QStandardItemModel *formulas, const std::vector<FormulaChoice> &choices,
                        const QList<FormulaPicker *> &pickers);
