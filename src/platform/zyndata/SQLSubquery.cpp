/*
 * Builds a select step by step: the constructor sets only name and source, and each Add call
 * appends, so call order becomes column and sort order.
 */
#include "platform/zyndata/SQLSubquery.h"

#include <utility>

SQLSubquery::SQLSubquery(const QualifiedName& name, SQLRelationRef from)
    : m_name(name), m_from(std::move(from)) {}

void SQLSubquery::AddSelect(QueryExpressionRef expression, const TString& alias) {
    m_select.push_back({std::move(expression), alias});
}

void SQLSubquery::AddOrderBy(QueryExpressionRef expression, SortDirection direction) {
    m_orderBy.push_back({std::move(expression), direction});
}
