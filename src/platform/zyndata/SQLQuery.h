#pragma once
// A query written in the SQL of the connection's dialect.

#include "platform/zyndata/Query.h"

class SQLQuery : public Query {
public:
    SQLQuery() = default;
    SQLQuery(const TString& text, bool isCommand) { SetQueryString(text, isCommand); }
    QueryType GetQueryType() const override { return QT_SQL; }
};
