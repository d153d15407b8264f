// Written elements read back the same: markup characters, quotes, line ends and tabs in attribute
// values and texts, nested children.

#include "platform/zyncore/XMLStringFormatter.h"

#include "platform/zyncore/DOM.h"

#include <gtest/gtest.h>

namespace {

// Compares name, attributes and text, then calls itself for the children pair by pair, so their
// order matters too.
void ExpectSame(const DOMElement& a, const DOMElement& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetAttributes(), b.GetAttributes());
    EXPECT_EQ(a.GetText(), b.GetText());
    // Returns from this call when the counts differ, which keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(a.GetChildren().size(), b.GetChildren().size());
    for (std::size_t i = 0; i < a.GetChildren().size(); ++i)
        ExpectSame(*a.GetChildren()[i], *b.GetChildren()[i]);
}

TEST(XMLStringFormatter, EveryAttributeAndTextReadsBackUnchanged) {
    DOMElement connection(u"connection");
    // An XML reader turns raw tabs and line ends in attribute values into spaces, so these survive
    // only if written as character references.
    const TString values[] = {u"a\"b<c>&d", u"line1\nline2", u"\ttab", u"cr\rlf\n",
                              u"'single'",  u"caf\u00e9",    u"",      u"  edges  "};
    int i = 0;
    for (const TString& value : values)
        connection.SetAttribute(u"a" + TString::number(i++), value);
    DOMElement& relation = connection.AddChild(u"relation");
    relation.SetAttribute(u"type", u"text");
    relation.AppendText(u"SELECT * FROM t WHERE a < 3 AND b = '&'\nORDER BY 1");
    connection.AddChild(u"empty");

    // Indentation and line ends are switched on, so the reader must not report that added white
    // space as text of the elements.
    XMLStringFormatter formatter(u"  ", u"\n");
    formatter.OutputHeader();
    formatter.OutputDOMElement(connection);
    DOM dom;
    ASSERT_TRUE(dom.SetFromXMLString(formatter.GetString())) << formatter.GetString().toStdString();
    ExpectSame(*dom.GetRoot(), connection);
}

TEST(XMLStringFormatter, ChildrenAreIndentedOneLevelEach) {
    DOMElement root(u"a");
    // AddChild returns the new child, so c ends up inside b.
    root.AddChild(u"b").AddChild(u"c");
    XMLStringFormatter formatter(u"  ", u"\n");
    formatter.OutputDOMElement(root);
    EXPECT_EQ(formatter.GetString(), u"<a>\n  <b>\n    <c />\n  </b>\n</a>\n");
}

} // namespace
