/*
 * Grows a relation tree to the left: each added table becomes the right side of a new join over
 * everything before it. Adding A, B, then C gives ((A, B), C).
 */
#include "platform/zyndata/SQLRelationEditor.h"

#include "platform/zyndata/Expression.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/SQLTableRelation.h"

void SQLRelationEditor::AddTable(const TString& alias, const QualifiedName& table, SQLJoinType join,
                                 const QualifiedName& leftColumn, const QualifiedName& rightColumn) {
    SQLRelationRef added = MakeRefCnt<SQLTableRelation>(alias, table);
    // The first table stands alone, so its join type and columns are ignored.
    if (!m_relation) {
        m_relation = std::move(added);
        return;
    }
    QueryExpressionRef condition;
    // Unless both columns are given, the condition stays null.
    if (!leftColumn.IsEmpty() && !rightColumn.IsEmpty())
        condition = MakeRefCnt<FuncallQueryExpression>(
            TString(Expression::OPFN_EQUALS),
            std::vector<QueryExpressionRef>{MakeRefCnt<IdentifierQueryExpression>(leftColumn),
                                            MakeRefCnt<IdentifierQueryExpression>(rightColumn)});
    m_relation = MakeRefCnt<SQLJoinRelation>(join, m_relation, std::move(added), std::move(condition));
}
