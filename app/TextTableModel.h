// SPDX-License-Identifier: MIT
// Rows of texts under column headers, for the results the herb pages show
// in a table: each cell's whole text also as its tip; a row may carry a key
// (the formula's 编号) and may be a title over the rows below it.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

class TextTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int TitleRole = Qt::UserRole + 1;

    struct Row
    {
        QStringList cells;
        QVariant key;
        bool title = false;
    };

    explicit TextTableModel(QStringList headers, QObject *parent = nullptr);

    void setHeaders(const QStringList &headers);
    void setRows(std::vector<Row> rows);
    const std::vector<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    std::vector<Row> m_rows;
};
