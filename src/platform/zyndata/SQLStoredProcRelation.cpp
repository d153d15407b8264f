/*
 * Builds the relation for a stored procedure call and dispatches visitors to it. Name, attributes
 * and columns go to the base, while the procedure, its parameters and the delegation stay here.
 */
#include "platform/zyndata/SQLStoredProcRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"

#include <utility>

// The last three arguments describe the delegation; left at their defaults they give a null
// relation, an empty key and an empty table name, so readers of the delegated relation must allow
// for null.
SQLStoredProcRelation::SQLStoredProcRelation(const TString& name, const QualifiedName& procedure,
                                             const RelationAttributes& attributes,
                                             const RelationColumns& columns,
                                             const MetadataRecordList& formalParameters,
                                             const ParameterMap& actualParameters, SQLRelationRef delegated,
                                             const ParameterMap& delegatedKey, const TString& tempTableName)
    : SQLRelation(name, attributes, columns), m_procedure(procedure), m_formal(formalParameters),
      m_actual(actualParameters), m_delegated(std::move(delegated)), m_delegatedKey(delegatedKey),
      m_tempTableName(tempTableName) {}

void SQLStoredProcRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLStoredProcRelation(*this);
}
