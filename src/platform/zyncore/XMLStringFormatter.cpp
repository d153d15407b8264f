#include "platform/zyncore/XMLStringFormatter.h"

namespace {

void AppendCharacterReference(TString& out, char16_t c) {
    out += u"&#x";
    out += TString::number(static_cast<unsigned>(c), 16).toUpper();
    out += u';';
}

} // namespace

TString XMLStringFormatter::EscapeAttribute(const TString& value) {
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
            out += u"&quot;";
            break;
        default:
            // Line ends and tabs as references: a reader would turn them into blanks otherwise.
            if (c < 0x20)
                AppendCharacterReference(out, c);
            else
                out += c;
        }
    }
    return out;
}

TString XMLStringFormatter::EscapeText(const TString& value) {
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
        case u'\r':
            AppendCharacterReference(out, c);
            break;
        default:
            if (c < 0x20 && c != u'\n' && c != u'\t')
                AppendCharacterReference(out, c);
            else
                out += c;
        }
    }
    return out;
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
