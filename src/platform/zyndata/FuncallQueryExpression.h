#pragma once
// A call of a function or operator of the calculation language with its arguments. The dialect's
// function table writes it; a name beginning with RAWSQL passes its first argument's SQL template
// through with the other arguments filled in.

#include "platform/zyncore/TString.h"
#include "platform/zyndata/QueryExpression.h"

#include <vector>

class FuncallQueryExpression : public QueryExpression {
public:
    FuncallQueryExpression(const TString& name, std::vector<QueryExpressionRef> args,
                           Expression::Type type = Expression::ET_UNKNOWN);

    Kind GetKind() const override { return Funcall; }
    QueryExpressionRef Clone() const override;
    const TString& GetName() const { return m_name; }
    const std::vector<QueryExpressionRef>& GetArgs() const { return m_args; }
    bool IsRawSQL() const { return m_name.startsWith(TString(Expression::RAWSQL_PREFIX)); }

private:
    TString m_name;
    std::vector<QueryExpressionRef> m_args;
};
