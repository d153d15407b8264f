#pragma once
// The variables of one connection, in the order the database lists them. Held through shared
// pointers and not changed once handed out: an edit makes a new collection.

#include "platform/zyndata/Database_Variable_DataModel.h"

#include <memory>
#include <vector>

class Database_VariablesCollection_DataModel {
public:
    Database_VariablesCollection_DataModel() = default;
    explicit Database_VariablesCollection_DataModel(std::vector<Database_Variable_DataModel> variables)
        : m_variables(std::move(variables)) {}

    int GetVariableCount() const { return static_cast<int>(m_variables.size()); }
    const Database_Variable_DataModel& GetVariable(int index) const { return m_variables.at(index); }
    const std::vector<Database_Variable_DataModel>& GetVariables() const { return m_variables; }
    void AddVariable(Database_Variable_DataModel variable) { m_variables.push_back(std::move(variable)); }

    friend bool operator==(const Database_VariablesCollection_DataModel&,
                           const Database_VariablesCollection_DataModel&) = default;

private:
    std::vector<Database_Variable_DataModel> m_variables;
};

using VariablesCollectionRef = std::shared_ptr<const Database_VariablesCollection_DataModel>;
