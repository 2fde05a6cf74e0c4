// SPDX-License-Identifier: MIT
#include "app/FormulaHitsModel.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QStringList Headers{u"方名"_s, u"出处"_s, u"相合药物"_s, u"另含药物"_s};

} // namespace

FormulaHitsModel::FormulaHitsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FormulaHitsModel::setHits(FormulaHits hits)
{
    beginResetModel();
    m_hits = std::move(hits);
    m_madeRow = -1;
    m_made = {};
    endResetModel();
}

int FormulaHitsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_hits.size();
}

int FormulaHitsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Headers.size());
}

const FormulaHit &FormulaHitsModel::hitAt(int row) const
{
    if (row != m_madeRow) {
        m_made = m_hits.at(row);
        m_madeRow = row;
    }
    return m_made;
}

QVariant FormulaHitsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == KeyRole)
        return hitAt(index.row()).number;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const FormulaHit &hit = hitAt(index.row());
    switch (index.column()) {
    case 0: return hit.name;
    case 1: return hit.source;
    case 2: return hit.matched.join(u'、');
    default: return hit.added.join(u'、');
    }
}

QVariant FormulaHitsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
