// Reading XML documents: elements, attributes and text as the document gives them; failures as a
// result with their reasons, never an exception; entities and document types never expanded.

#include "platform/zyncore/DOM.h"

#include <gtest/gtest.h>

namespace {

// The sample mixes the cases that are easy to confuse: escaped characters in an attribute, text on
// both sides of a child element, and two children with the same name.
TEST(DOMTest, ReadsElementsAttributesAndTheirOwnText) {
    DOM dom;
    ASSERT_TRUE(dom.SetFromXMLString(u"<?xml version='1.0'?>\n<a x='1' y='&lt;b&gt;'>head<b n='2'>in b</b>"
                                     u"<![CDATA[ & tail]]><b n='3'/><c/></a>"));
    const DOMElement* root = dom.GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), TString(u"a"));
    EXPECT_EQ(root->GetAttribute(u"y"), TString(u"<b>"));
    EXPECT_EQ(root->GetAttribute(u"missing"), TString());
    // Text is joined from the element's own pieces, "head" and the CDATA section " & tail". The
    // "in b" between them belongs to the child and is left out.
    EXPECT_EQ(root->GetText(), TString(u"head & tail"));
    EXPECT_EQ(root->GetInt(u"x", 0), 1);
    // The attribute exists but holds "<b>", which is no number, so the default 7 is returned.
    EXPECT_EQ(root->GetInt(u"y", 7), 7);
    ASSERT_EQ(root->FindChildren(u"b").size(), 2u);
    EXPECT_EQ(root->FindChild(u"b")->GetText(), TString(u"in b"));
    EXPECT_EQ(root->FindChildren(u"b")[1]->GetAttribute(u"n"), TString(u"3"));
    // Pointers are compared, so both searches must return the same node and not an equal copy. The
    // next line shows that the search includes the root itself.
    EXPECT_EQ(dom.FindElement(u"c"), root->FindChild(u"c"));
    EXPECT_EQ(dom.FindElement(u"a"), root);
    EXPECT_EQ(dom.FindElement(u"z"), nullptr);
}

TEST(DOMTest, AnswersFalseWithTheReasonAndKeepsNoDocument) {
    DOM dom;
    // A good document is loaded first so that the null root after the next call proves the old one
    // was dropped on failure.
    ASSERT_TRUE(dom.SetFromXMLString(u"<ok/>"));
    EXPECT_FALSE(dom.SetFromXMLString(u"<a><b></a>"));
    EXPECT_EQ(dom.GetRoot(), nullptr);
    ASSERT_EQ(dom.GetErrors().size(), 1u);
    EXPECT_TRUE(dom.GetErrors()[0].contains(u"not well-formed"));
    EXPECT_FALSE(dom.SetFromXMLFile(TPath(u"/nonexistent/doc.xml")));
    EXPECT_TRUE(dom.GetErrors()[0].contains(u"cannot be read"));

    std::u16string deep;
    // The <= makes one element more than kMaxDepth. The tags are balanced, so depth is the only
    // possible reason for the refusal.
    for (int i = 0; i <= DOM::kMaxDepth; ++i)
        deep += u"<e>";
    for (int i = 0; i <= DOM::kMaxDepth; ++i)
        deep += u"</e>";
    EXPECT_FALSE(dom.SetFromXMLString(TString(deep)));
    EXPECT_TRUE(dom.GetErrors()[0].contains(u"deeper"));
}

TEST(DOMTest, NeverExpandsEntitiesOfADocumentType) {
    DOM dom;
    const bool read =
        dom.SetFromXMLString(u"<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a>&x;</a>");
    // Refusing the document is as acceptable as reading it without expansion, so the text is
    // examined only when there is a root to ask.
    if (read) {
        EXPECT_FALSE(dom.GetRoot()->GetText().contains(u"root:"));
    }
}

} // namespace
