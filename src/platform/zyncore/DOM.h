#pragma once
// A parsed XML document (pugixml underneath). Reading never throws: it answers false and keeps the
// errors and warnings apart. No document type, external entity or custom entity is processed, and
// elements nest at most kMaxDepth deep.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyncore/TPath.h"

#include <memory>
#include <vector>

class DOM {
public:
    static constexpr int kMaxDepth = 1000;

    DOM() = default;
    DOM(const DOM&) = delete;
    DOM& operator=(const DOM&) = delete;

    bool SetFromXMLFile(const TPath& path);
    bool SetFromXMLString(const TString& text);

    const std::vector<TString>& GetErrors() const { return m_errors; }
    const std::vector<TString>& GetWarnings() const { return m_warnings; }
    // Null until a document was read.
    const DOMElement* GetRoot() const { return m_root.get(); }
    // The first element of that name, the root included, in document order; null when none.
    const DOMElement* FindElement(const TString& name) const;

private:
    bool Load(const void* data, std::size_t size, const TString& source);

    std::unique_ptr<DOMElement> m_root;
    std::vector<TString> m_errors;
    std::vector<TString> m_warnings;
};
