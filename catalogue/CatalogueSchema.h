// The one table of the catalogue, `data`: seventeen columns in fixed order.
// A column's position is its place in every result of the program's
// statements.
#pragma once

#include <QString>

#include <array>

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

inline constexpr int CompositionColumn = 4;

inline QString columnName(int position)
{
    return QString::fromUtf16(DataColumns[std::size_t(position)].name);
}

// Creates the table `data` and its indexes in an empty database.
void createCatalogueSchema(SqliteDatabase &db);

// The statements that create the schema, as stored in the database.
QStringList catalogueSchemaStatements();
