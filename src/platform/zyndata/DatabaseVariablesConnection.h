#pragma once
// What a connection with database variables (SAP HANA, SAP BW) offers beside its connection class:
// its current variable set, the variables its relation uses, and the variables of one table. A
// connector's connection derives from it next to its connection base.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/Database_VariablesCollection_DataModel.h"

class DatabaseVariablesConnection {
public:
    virtual ~DatabaseVariablesConnection() = default;

    // Every variable of the connection; null when none were set.
    virtual VariablesCollectionRef GetVariables() const { return m_variables; }
    // The variables the connection's current relation uses; the base gives all of them.
    virtual VariablesCollectionRef GetRelationVariables() const { return GetVariables(); }
    virtual void SetVariables(VariablesCollectionRef variables) { m_variables = std::move(variables); }
    // The variables of one table (the text narrows them as the connector defines); the base knows
    // none.
    virtual VariablesCollectionRef EnumerateVariables(const QualifiedName& table, const TString& text) const;

private:
    VariablesCollectionRef m_variables;
};
