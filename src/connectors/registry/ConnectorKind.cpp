/*
 * Looks connector kinds up by class attribute in a map keyed by TString; Get turns a miss into an
 * exception, while the two Find variants return null and leave the check to the caller.
 */
#include "connectors/registry/ConnectorKind.h"

#include <stdexcept>

const ConnectorKind& ConnectorKindTable::Get(std::u16string_view classAttr) const {
    const ConnectorKind* kind = Find(classAttr);
    if (!kind)
        throw std::logic_error("No connector kind for the class " + TString(classAttr).toStdString());
    return *kind;
}

const ConnectorKind* ConnectorKindTable::Find(std::u16string_view classAttr) const {
    auto it = m_kinds.find(TString(classAttr));
    return it == m_kinds.end() ? nullptr : &it->second;
}

ConnectorKind* ConnectorKindTable::FindMutable(std::u16string_view classAttr) {
    auto it = m_kinds.find(TString(classAttr));
    return it == m_kinds.end() ? nullptr : &it->second;
}
