// SPDX-License-Identifier: MIT
// The herbs a check and the chosen formula name, as a table, and the facts
// of the one chosen in it below (性味与归经, 毒性, 用量, 孕妇, the herbs it must
// not be used with, each with its source). Moving in the table shows the
// herb's facts and has them spoken; refilled while the keyboard is elsewhere,
// it shows the first herb's facts and says nothing.
#pragma once

#include <QWidget>

#include <vector>

class QModelIndex;
class QTextEdit;
class ResultTable;
class TextTableModel;

class HerbFactsPanel : public QWidget
{
    Q_OBJECT

public:
    // A herb as the table lists it: its table entry (-1 for a name the table
    // lacks), its name, and where it was named (所查药物, 麻黄汤).
    struct NamedHerb
    {
        int entry = -1;
        QString name;
        QString where;
    };

    HerbFactsPanel(QWidget *parent, int listHeight);

    ResultTable *herbList() const { return m_herbList; }
    TextTableModel *herbs() const { return m_herbs; }
    QTextEdit *factsView() const { return m_factsView; }

    // Lists the herbs, each once (by entry, or by name where the table
    // lacks it), in the order given.
    void setHerbs(const std::vector<NamedHerb> &herbs);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFacts(const QModelIndex &current);

    int m_listHeight;
    TextTableModel *m_herbs = nullptr;
    ResultTable *m_herbList = nullptr;
    QTextEdit *m_factsView = nullptr;
};
