#pragma once
// Writes elements as XML text: attributes in name order, values escaped so that every text, markup
// characters and line ends included, reads back the same. Elements holding child elements are
// indented by one indent per level and end each line with the line end; empty texts give one line.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyncore/TString.h"

class XMLStringFormatter {
public:
    XMLStringFormatter(TString indent, TString eol) : m_indent(std::move(indent)), m_eol(std::move(eol)) {}

    void OutputHeader();
    void OutputDOMElement(const DOMElement& element);

    const TString& GetString() const { return m_text; }

    static TString EscapeAttribute(const TString& value);
    static TString EscapeText(const TString& value);

private:
    void Write(const DOMElement& element, int depth);

    TString m_indent;
    TString m_eol;
    TString m_text;
};
