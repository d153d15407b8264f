#pragma once
// A logical SELECT over a relation: select list, filter, grouping, having, order and a row limit or
// sample. The dialect writes it as SQL (SQLDialect::FormatSubquery); as the inside of an
// SQLSubqueryRelation it is a derived table under its alias.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/QueryExpression.h"
#include "platform/zyndata/SQLRelation.h"

#include <vector>

// 0 ascending, 1 descending.
enum SortDirection : int { SD_ASCENDING = 0, SD_DESCENDING = 1 };

// How a row limit is read: a percentage of the rows, a number of rows, a random sample of a
// percentage or of a number of rows; SU_ROWS_NESTED is a number of rows that may be applied inside a
// custom-SQL relation, which the base writes like SU_ROWS.
enum SortUnits : int {
    SU_PERCENT = 0,
    SU_ROWS = 1,
    SU_RANDOM_PERCENT = 2,
    SU_RANDOM_ROWS = 3,
    SU_ROWS_NESTED = 4
};

class SQLSubquery : public RefCntObject {
public:
    struct SelectItem {
        QueryExpressionRef expression;
        // The column alias; empty writes the expression alone.
        TString alias;
    };
    struct OrderItem {
        QueryExpressionRef expression;
        SortDirection direction = SD_ASCENDING;
    };
    static constexpr double kNoLimit = -1.0;

    SQLSubquery(const QualifiedName& name, SQLRelationRef from);

    const QualifiedName& GetName() const { return m_name; }
    // The leaf of the name: the alias of the derived table.
    TString GetAlias() const { return m_name.GetLeafValue(); }
    const SQLRelationRef& GetFrom() const { return m_from; }
    void SetFrom(SQLRelationRef from) { m_from = std::move(from); }

    // An empty select list selects every column.
    const std::vector<SelectItem>& GetSelectList() const { return m_select; }
    void AddSelect(QueryExpressionRef expression, const TString& alias = {});
    bool IsDistinct() const { return m_distinct; }
    void SetDistinct(bool distinct) { m_distinct = distinct; }
    const QueryExpressionRef& GetWhere() const { return m_where; }
    void SetWhere(QueryExpressionRef where) { m_where = std::move(where); }
    const std::vector<QueryExpressionRef>& GetGroupBy() const { return m_groupBy; }
    void AddGroupBy(QueryExpressionRef expression) { m_groupBy.push_back(std::move(expression)); }
    const QueryExpressionRef& GetHaving() const { return m_having; }
    void SetHaving(QueryExpressionRef having) { m_having = std::move(having); }
    const std::vector<OrderItem>& GetOrderBy() const { return m_orderBy; }
    void AddOrderBy(QueryExpressionRef expression, SortDirection direction = SD_ASCENDING);

    // kNoLimit for none.
    double GetLimit() const { return m_limit; }
    void SetLimit(double limit) { m_limit = limit; }
    SortUnits GetLimitUnits() const { return m_units; }
    void SetLimitUnits(int units) { m_units = static_cast<SortUnits>(units); }
    bool HasLimit() const { return m_limit != kNoLimit; }
    // The day a week starts on, for week date parts (Expression::DateStartOfWeek).
    int GetStartOfWeek() const { return m_startOfWeek; }
    void SetStartOfWeek(int startOfWeek) { m_startOfWeek = startOfWeek; }

private:
    QualifiedName m_name;
    SQLRelationRef m_from;
    std::vector<SelectItem> m_select;
    bool m_distinct = false;
    QueryExpressionRef m_where;
    std::vector<QueryExpressionRef> m_groupBy;
    QueryExpressionRef m_having;
    std::vector<OrderItem> m_orderBy;
    double m_limit = kNoLimit;
    SortUnits m_units = SU_ROWS;
    int m_startOfWeek = Expression::DSW_DEFAULT;
};
