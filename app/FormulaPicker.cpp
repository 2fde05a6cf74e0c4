// SPDX-License-Identifier: MIT
#include "app/FormulaPicker.h"

#include "app/Fonts.h"
#include "app/HerbReference.h"
#include "platform/data/UnicodeTextRules.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

constexpr int NumberRole = Qt::UserRole;
constexpr int KeysRole = Qt::UserRole + 1;

// Completes on a formula's keys (its name in both character sets, its
// pinyin) anywhere in them, and puts the formula's name into the box.
class FormulaCompleter : public QCompleter
{
public:
    FormulaCompleter(QAbstractItemModel *model, QObject *parent)
        : QCompleter(model, parent)
    {
        setCompletionRole(KeysRole);
        setCaseSensitivity(Qt::CaseInsensitive);
        setFilterMode(Qt::MatchContains);
        setCompletionMode(QCompleter::PopupCompletion);
        setMaxVisibleItems(12);
    }

    QString pathFromIndex(const QModelIndex &index) const override { return index.data(Qt::DisplayRole).toString(); }
    // What is typed is compared folded, as the keys are.
    QStringList splitPath(const QString &path) const override { return {searchFoldedText(path)}; }
};

} // namespace

FormulaPicker::FormulaPicker(QStandardItemModel *formulas, const QString &name, const QString &description,
                             QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    setModel(formulas);
    auto *completer = new FormulaCompleter(formulas, this);
    setCompleter(completer);
    setCurrentIndex(-1);
    // The lists read as large as the box (a list is a window of its own,
    // which takes no face from the page).
    setFont(songFont(13));
    completer->popup()->setFont(font());
    view()->setFont(font());
    if (auto *list = qobject_cast<QListView *>(completer->popup()))
        list->setSpacing(2);
    lineEdit()->setPlaceholderText(u"方名或拼音"_s);
    setAccessibleName(name);
    lineEdit()->setAccessibleName(name);
    view()->setAccessibleName(name + u"可选的方剂"_s);
    setAccessibleDescription(description);
}

std::optional<qint64> FormulaPicker::chosenFormula() const
{
    const int row = currentIndex();
    if (row < 0 || itemText(row) != currentText())
        return std::nullopt;
    return itemData(row, NumberRole).toLongLong();
}

QString FormulaPicker::resolve(const HerbReference &reference)
{
    const QString text = currentText().trimmed();
    if (text.isEmpty() || chosenFormula())
        return QString();
    const std::vector<qint64> fitting = reference.formulasFitting(text);
    if (fitting.size() == 1) {
        setCurrentIndex(findData(fitting.front(), NumberRole));
        return QString();
    }
    if (fitting.empty())
        return u"没有找到方剂“%1”。"_s.arg(text);
    completer()->setCompletionPrefix(text);
    completer()->complete();
    return u"“%1”可指%2个方剂，请在列表中选择。"_s.arg(text, QString::number(fitting.size()));
}

bool fillFormulaChoices(QStandardItemModel *formulas, const std::vector<FormulaChoice> &choices,
                        const QList<FormulaPicker *> &pickers)
{
    if (formulas->rowCount() > 0)
        return false;
    QStringList typed;
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(std::size_t(pickers.size()));
    for (FormulaPicker *picker : pickers) {
        typed << picker->currentText();
        blockers.emplace_back(picker);
    }
    for (const FormulaChoice &choice : choices) {
        auto *item = new QStandardItem(choice.name);
        item->setData(choice.number, NumberRole);
        item->setData(choice.keys, KeysRole);
        formulas->appendRow(item);
    }
    // What was typed while the names were being read stays.
    for (qsizetype i = 0; i < pickers.size(); ++i) {
        pickers[i]->setCurrentIndex(-1);
        pickers[i]->setEditText(typed[i]);
    }
    return true;
}
