#pragma once
// A stored procedure whose result set is read as a relation: the procedure, its formal parameters and
// the values bound to them, and optionally the relation (usually a temporary table) that delegates it.

#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/SQLRelation.h"

#include <map>

class SQLStoredProcRelation : public SQLRelation {
public:
    class ActualParameter {
    public:
        ActualParameter() = default;
        ActualParameter(const TString& name, const DataValue& value, const QualifiedName& reference = {})
            : m_name(name), m_value(value), m_reference(reference) {}
        const TString& GetName() const { return m_name; }
        const DataValue& GetDataValue() const { return m_value; }
        // The parameter field the value comes from; no components when the value is literal.
        const QualifiedName& GetParameterReference() const { return m_reference; }

    private:
        TString m_name;
        DataValue m_value;
        QualifiedName m_reference;
    };
    using ParameterMap = std::map<TString, ActualParameter>;

    SQLStoredProcRelation(const TString& name, const QualifiedName& procedure,
                          const RelationAttributes& attributes, const RelationColumns& columns,
                          const MetadataRecordList& formalParameters, const ParameterMap& actualParameters,
                          SQLRelationRef delegated = {}, const ParameterMap& delegatedKey = {},
                          const TString& tempTableName = {});

    Kind GetKind() const override { return StoredProc; }
    void Accept(SQLRelationVisitor& visitor) const override;
    const QualifiedName& GetProcedureName() const { return m_procedure; }
    const MetadataRecordList& GetFormalParameters() const { return m_formal; }
    const ParameterMap& GetActualParameters() const { return m_actual; }
    const SQLRelationRef& GetDelegatedRelation() const { return m_delegated; }
    const ParameterMap& GetDelegatedRelationKey() const { return m_delegatedKey; }
    const TString& GetTempTableName() const { return m_tempTableName; }

private:
    QualifiedName m_procedure;
    MetadataRecordList m_formal;
    ParameterMap m_actual;
    SQLRelationRef m_delegated;
    ParameterMap m_delegatedKey;
    TString m_tempTableName;
};
