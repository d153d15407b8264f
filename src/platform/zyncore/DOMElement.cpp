/*
 * Implements look-up, growth and copying for one node of the XML tree. Each element owns its
 * children, so the pointers returned by the find methods live only as long as the element
 * searched.
 */
#include "platform/zyncore/DOMElement.h"

TString DOMElement::GetAttribute(const TString& name) const {
    const auto found = m_attributes.find(name);
    // An absent attribute and an empty one look alike here; HasAttribute tells them apart.
    return found == m_attributes.end() ? TString() : found->second;
}

int DOMElement::GetInt(const TString& name, int defaultValue) const {
    const auto found = m_attributes.find(name);
    if (found == m_attributes.end())
        return defaultValue;
    bool ok = false;
    const int value = found->second.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

const DOMElement* DOMElement::FindChild(const TString& name) const {
    for (const auto& child : m_children)
        if (child->GetName() == name)
            return child.get();
    return nullptr;
}

// Direct children only, in document order; an empty vector when none match.
std::vector<const DOMElement*> DOMElement::FindChildren(const TString& name) const {
    std::vector<const DOMElement*> found;
    for (const auto& child : m_children)
        if (child->GetName() == name)
            found.push_back(child.get());
    return found;
}

DOMElement& DOMElement::AddChild(const TString& name) {
    m_children.push_back(std::make_unique<DOMElement>(name));
    // The reference survives later additions: the vector may move its pointers, but the elements
    // stay where they are.
    return *m_children.back();
}

std::unique_ptr<DOMElement> DOMElement::Clone() const {
    auto copy = std::make_unique<DOMElement>(m_name);
    copy->m_attributes = m_attributes;
    copy->m_text = m_text;
    // Recurses once per nesting level and shares nothing with the source.
    for (const auto& child : m_children)
        copy->m_children.push_back(child->Clone());
    return copy;
}
