// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueListing.h"

#include "catalogue/CatalogueSchema.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString listingStatement()
{
    QStringList columns;
    for (int position = 0; position < ListingColumnCount; ++position)
        columns << columnName(position);
    return u"Select "_s + columns.join(u',') + u" from data"_s;
}

QString allRecordsStatement()
{
    return u"Select * from data"_s;
}

QString searchStatement()
{
    return u"Select * from data where 方名 like :pattern or 功用 like :pattern or 主治 like :pattern"_s;
}

QString searchPattern(const QString &keyword)
{
    return u'%' + keyword + u'%';
}

QString rowCountStatement()
{
    return u"Select count(*) from data"_s;
}

namespace {

QString columnList(std::initializer_list<int> positions)
{
    QStringList columns;
    for (const int position : positions)
        columns << columnName(position);
    return columns.join(u',');
}

} // namespace

QString formulaRowsStatement()
{
    return u"Select "_s + columnList({NumberColumn, NameColumn, SourceColumn, CompositionColumn})
           + u" from data order by "_s + columnName(NumberColumn);
}

QString formulaRecordStatement()
{
    return u"Select "_s
           + columnList({NumberColumn, NameColumn, SourceColumn, CompositionColumn, columnPosition(u"功用"),
                         columnPosition(u"主治"), columnPosition(u"用法")})
           + u" from data where "_s + columnName(NumberColumn) + u" = :number"_s;
}

QString listingStatusText(int count)
{
    return u"共"_s + QString::number(count) + u"条信息"_s;
}

QString searchStatusText(const QString &keyword, int count)
{
    // The keyword is shown as typed, set apart as a directional isolate
    // (U+2068 ... U+2069), so that direction marks in it cannot reorder the
    // words around it. Isolates the keyword leaves open are closed after it,
    // and for each closing mark in it without an opening one, one more
    // isolate is opened before it: the words after it are always outside.
    int open = 0;
    int unopened = 0;
    for (const QChar c : keyword) {
        if (c == u'\u2066' || c == u'\u2067' || c == u'\u2068')
            ++open;
        else if (c == u'\u2069' && open > 0)
            --open;
        else if (c == u'\u2069')
            ++unopened;
    }
    return u"关于"_s + QString(unopened + 1, u'\u2068') + keyword + QString(open + 1, u'\u2069') + u"的信息,共搜索到"_s
           + QString::number(count) + u"条"_s;
}
