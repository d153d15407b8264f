/*
 * Stores the data common to relations and looks up attributes by exact name.
 */
#include "platform/zyndata/SQLRelation.h"

#include <utility>

SQLRelation::SQLRelation(TString name, RelationAttributes attributes, RelationColumns columns)
    : m_name(std::move(name)), m_attributes(std::move(attributes)), m_columns(std::move(columns)) {}

// An absent attribute and an empty one look alike.
TString SQLRelation::GetAttribute(const TString& name) const {
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? TString() : it->second;
}
