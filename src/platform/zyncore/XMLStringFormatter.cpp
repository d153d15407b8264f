#include "platform/zyncore/XMLStringFormatter.h"

namespace {

void AppendCharacterReference(TString& out, char16_t c) {
    out += u"&#x";
    out += TString::number(static_cast<unsigned>(c), 16).toUpper();
    out += u';';
}

// Markup characters as entities; characters a reader would not give back as they are as references:
// in attributes every control character (line ends and tabs would come back as blanks), in text the
// carriage return and the controls other than line feed and tab.
TString Escape(const TString& value, bool attribute) {
    TString out;
    out.reserve(value.size());
    for (char16_t c : value.str()) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += attribute ? u"&quot;" : u"\"";
            break;
        default:
            if (c < 0x20 && (attribute || (c != u'\n' && c != u'\t')))
                AppendCharacterReference(out, c);
            else
                out += c;
        }
    }
    return out;
}

} // namespace

TString XMLStringFormatter::EscapeAttribute(const TString& value) {
    return Escape(value, true);
}

TString XMLStringFormatter::EscapeText(const TString& value) {
    return Escape(value, false);
}

void XMLStringFormatter::OutputHeader() {
    m_text += u"<?xml version='1.0' encoding='utf-8' ?>";
    m_text += m_eol;
}

void XMLStringFormatter::OutputDOMElement(const DOMElement& element) {
    Write(element, 0);
}

void XMLStringFormatter::Write(const DOMElement& element, int depth) {
    TString pad;
    for (int i = 0; i < depth; ++i)
        pad += m_indent;
    m_text += pad;
    m_text += u'<';
    m_text += element.GetName();
    for (const auto& [name, value] : element.GetAttributes()) {
        m_text += u' ';
        m_text += name;
        m_text += u"=\"";
        m_text += EscapeAttribute(value);
        m_text += u'"';
    }
    if (element.GetChildren().empty() && element.GetText().isEmpty()) {
        m_text += u" />";
        m_text += m_eol;
        return;
    }
    m_text += u'>';
    m_text += EscapeText(element.GetText());
    if (!element.GetChildren().empty()) {
        m_text += m_eol;
        for (const auto& child : element.GetChildren())
            Write(*child, depth + 1);
        m_text += pad;
    }
    m_text += u"</";
    m_text += element.GetName();
    m_text += u'>';
    m_text += m_eol;
}
