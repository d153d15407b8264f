/*
 * Reads XML into a tree of DOMElement that no longer depends on pugixml. Both entry points bring
 * their input to a byte buffer for Load, which parses it and lets Copy rebuild the elements
 * recursively. The new root is stored only after everything succeeded, so a failed read leaves no
 * root, only errors. Each read drops the previous tree, and with it the pointers handed out by
 * GetRoot and FindElement.
 */
#include "platform/zyncore/DOM.h"

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

namespace {

// Copies the node's attributes, text and child elements; false when the nesting is too deep.
bool Copy(const pugi::xml_node& node, DOMElement& element, int depth) {
    // The root counts as depth 1, so 1000 levels pass and the 1001st fails. The limit also bounds
    // the recursion here, in Find and in the tree's destruction.
    if (depth > DOM::kMaxDepth)
        return false;
    for (const pugi::xml_attribute& attribute : node.attributes())
        element.SetAttribute(TString::fromUtf8(attribute.name()), TString::fromUtf8(attribute.value()));
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
        case pugi::node_element:
            if (!Copy(child, element.AddChild(TString::fromUtf8(child.name())), depth + 1))
                return false;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            // Pieces are joined across child elements: "a<b/>c" gives the text "ac".
            element.AppendText(TString::fromUtf8(child.value()));
            break;
        // Other node kinds, such as comments, carry no data for the tree.
        default:
            break;
        }
    }
    return true;
}

// Depth-first, parent before children, which is document order: a match nested in the first child
// wins over a direct second child.
const DOMElement* Find(const DOMElement& element, const TString& name) {
    if (element.GetName() == name)
        return &element;
    for (const auto& child : element.GetChildren())
        if (const DOMElement* found = Find(*child, name))
            return found;
    return nullptr;
}

} // namespace

bool DOM::SetFromXMLFile(const TPath& path) {
    std::ifstream in(path.GetStdPath(), std::ios::binary);
    if (!in) {
        // The old tree goes even though nothing was parsed, so a caller cannot mistake it for the
        // new file's content.
        m_root.reset();
        m_errors = {u"The XML file cannot be read: " + path.ToString()};
        m_warnings.clear();
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Load(bytes.data(), bytes.size(), path.ToString());
}

bool DOM::SetFromXMLString(const TString& text) {
    const std::string bytes = text.toStdString();
    return Load(bytes.data(), bytes.size(), u"the XML text");
}

bool DOM::Load(const void* data, std::size_t size, const TString& source) {
    m_root.reset();
    m_errors.clear();
    m_warnings.clear();
    pugi::xml_document document;
    // Predefined and character entities only; a document type declaration is skipped, never read.
    const unsigned options = pugi::parse_default;
    // The encoding is fixed to UTF-8 rather than detected from the bytes.
    const pugi::xml_parse_result result = document.load_buffer(data, size, options, pugi::encoding_utf8);
    if (!result) {
        m_errors.push_back(TString::Format(u"%s is not well-formed XML at offset %lld: %s", source,
                                           static_cast<long long>(result.offset),
                                           TString::fromUtf8(result.description())));
        return false;
    }
    const pugi::xml_node rootNode = document.document_element();
    if (!rootNode) {
        m_errors.push_back(source + u" holds no element.");
        return false;
    }
    auto root = std::make_unique<DOMElement>(TString::fromUtf8(rootNode.name()));
    // On failure the half-built tree is freed with the local pointer and never reaches m_root.
    if (!Copy(rootNode, *root, 1)) {
        m_errors.push_back(TString::Format(u"%s nests elements deeper than %d.", source, kMaxDepth));
        return false;
    }
    m_root = std::move(root);
    return true;
}

const DOMElement* DOM::FindElement(const TString& name) const {
    return m_root ? Find(*m_root, name) : nullptr;
}
