#pragma once
// A row of the source list as the document list reads it: eight text cells
// and the bound values of the row's condition.
//
// The condition (cell 3) is SQL text with "?" placeholders; its values are
// kept beside it and always bound, never written into the text. A condition
// is a whole boolean expression over the columns of Item (a date row's too:
// "ItemDate>=?" with its date as the value), so the readers can put it in
// parentheses and join it with AND. An empty condition selects nothing by
// itself (heading rows, the "All dates" row).

#include <QString>
#include <QVariantList>
#include <array>

// A condition with its bound values.
struct SqlFilter
{
    QString sql = {};            // expression with "?" placeholders
    QVariantList values = {};    // one value per placeholder, in order
    // Set when the condition reads "<rest> AND <column>=?", or "<column>=?"
    // alone, with that column's text value bound last: the rows of a folder
    // that differ only in that value are counted together, in one pass.
    QString groupColumn = {};

    bool isEmpty() const { return sql.trimmed().isEmpty(); }
};

struct SourceRow
{
    enum Column {
        Caption = 0,     // the shown text
        NodeKind = 1,    // node kind or book code ("TR" the trash, "OP"/"OF" date rows)
        FilterMark = 2,  // "1": the row whose condition selects the documents; "2": the date row
        FilterClause = 3,// the condition's SQL text
        NodeCount = 4,   // document count, written by the count pass
        GroupOption = 5,
        MenuKind = 6,
        TagName = 7
    };
    static constexpr int CellCount = 8;

    std::array<QString, CellCount> cells;
    QVariantList values;     // bound values of cells[FilterClause]
    QString groupColumn;     // see SqlFilter::groupColumn

    QString cell(int column) const
    {
        return column >= 0 && column < CellCount ? cells[size_t(column)] : QString();
    }
    SqlFilter condition() const { return {cells[FilterClause], values, groupColumn}; }
    void setCondition(const SqlFilter &filter)
    {
        cells[FilterClause] = filter.sql;
        values = filter.values;
        groupColumn = filter.groupColumn;
    }
};
