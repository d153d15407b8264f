#pragma once
// One element of a parsed XML document: its name, its attributes as a map, the text it holds directly
// and its child elements in document order.

#include "platform/zyncore/TString.h"

#include <map>
#include <memory>
#include <vector>

class DOMElement {
public:
    explicit DOMElement(TString name) : m_name(std::move(name)) {}
    DOMElement(const DOMElement&) = delete;
    DOMElement& operator=(const DOMElement&) = delete;

    const TString& GetName() const { return m_name; }
    const std::map<TString, TString>& GetAttributes() const { return m_attributes; }
    // Empty when absent.
    TString GetAttribute(const TString& name) const;
    bool HasAttribute(const TString& name) const { return m_attributes.count(name) != 0; }
    // The element's own text and CDATA, joined; the text of child elements is not included.
    const TString& GetText() const { return m_text; }
    // The attribute read as a decimal integer; the default when absent or not a number.
    int GetInt(const TString& name, int defaultValue) const;

    const std::vector<std::unique_ptr<DOMElement>>& GetChildren() const { return m_children; }
    // The first child of that name; null when none.
    const DOMElement* FindChild(const TString& name) const;
    std::vector<const DOMElement*> FindChildren(const TString& name) const;

    void SetAttribute(const TString& name, const TString& value) { m_attributes[name] = value; }
    void AppendText(const TString& text) { m_text += text; }
    DOMElement& AddChild(const TString& name);
    // A deep copy: attributes, text and children.
    std::unique_ptr<DOMElement> Clone() const;

private:
    TString m_name;
    std::map<TString, TString> m_attributes;
    TString m_text;
    std::vector<std::unique_ptr<DOMElement>> m_children;
};
