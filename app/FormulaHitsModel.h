// SPDX-License-Identifier: MIT
// The formulas a query found, as 按药查方 lists them: 方名, 出处, the herbs
// matched and the herbs the formula adds, each cell's whole text also as its
// tip, the formula's 编号 as the row's key. A row's texts are made when it
// is shown, so that a query finding most of a large catalogue holds no
// texts for the rows no one looks at.
#pragma once

#include "herbs/HerbIndex.h"

#include <QAbstractTableModel>
#include <QVariant>

class FormulaHitsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int KeyRole = Qt::UserRole;

    explicit FormulaHitsModel(QObject *parent = nullptr);

    // The index that found them must outlive the model or the next hits.
    void setHits(FormulaHits hits);
    // The hit a row shows, complete.
    FormulaHit hit(int row) const { return hitAt(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // A view asks for a row's cells one after another: the last row made is kept.
    const FormulaHit &hitAt(int row) const;

    FormulaHits m_hits;
    mutable int m_madeRow = -1;
    mutable FormulaHit m_made;
};
