// SPDX-License-Identifier: MIT
// The one table of the catalogue, `data`: seventeen columns in fixed order.
// A column's position is its place in every result of the program's
// statements.
#pragma once

#include <QString>

#include <array>
#include <string_view>

class SqliteDatabase;

enum class ColumnKind { AutoNumber, Text, Memo };

struct ColumnSpec
{
    const char16_t *name;
    ColumnKind kind;
    int maxLength; // in UTF-16 code units; 0 when unlimited
};

inline constexpr std::array<ColumnSpec, 17> DataColumns{{
    {u"编号", ColumnKind::AutoNumber, 0},
    {u"方名", ColumnKind::Text, 50},
    {u"出处", ColumnKind::Text, 20},
    {u"分类", ColumnKind::Text, 20},
    {u"组成", ColumnKind::Memo, 0},
    {u"方诀", ColumnKind::Text, 50},
    {u"功用", ColumnKind::Text, 255},
    {u"主治", ColumnKind::Text, 255},
    {u"用法", ColumnKind::Text, 255},
    {u"禁忌", ColumnKind::Text, 255},
    {u"方解", ColumnKind::Memo, 0},
    {u"化裁", ColumnKind::Memo, 0},
    {u"附方", ColumnKind::Text, 50},
    {u"附注", ColumnKind::Memo, 0},
    {u"文献", ColumnKind::Memo, 0},
    {u"研究", ColumnKind::Memo, 0},
    {u"运用", ColumnKind::Memo, 0},
}};

inline constexpr int DataColumnCount = int(DataColumns.size());

// A column's position, found by its name when the program is compiled.
consteval int columnPosition(std::u16string_view name)
{
    for (std::size_t i = 0; i < DataColumns.size(); ++i)
        if (name == DataColumns[i].name)
            return int(i);
    throw "no such column"; // not a constant: the build stops here
}

inline constexpr int NumberColumn = columnPosition(u"编号");
inline constexpr int NameColumn = columnPosition(u"方名");
inline constexpr int SourceColumn = columnPosition(u"出处");
inline constexpr int CategoryColumn = columnPosition(u"分类");
inline constexpr int CompositionColumn = columnPosition(u"组成");
// The listing shows the columns from 编号 to 文献; the description labels
// those after 编号.
inline constexpr int ListingColumnCount = columnPosition(u"文献") + 1;

inline QString columnName(int position)
{
    return QString::fromUtf16(DataColumns[std::size_t(position)].name);
}

// Creates the table `data` and its indexes in an empty database.
void createCatalogueSchema(SqliteDatabase &db);

// The statements that create the schema, as stored in the database.
QStringList catalogueSchemaStatements();
