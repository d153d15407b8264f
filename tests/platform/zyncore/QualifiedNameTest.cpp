/*
 * Tests names made of several parts, kept as a list with the root first and the leaf last.
 * Bracket-aware parsing and the bracketed full text are inverses of each other, while unquoted
 * parsing takes brackets as ordinary characters. Pushing and popping change the name in place and
 * return it, so calls can be chained. Comparison and hashing go by parts, not by joined text.
 */
#include "platform/zyncore/QualifiedName.h"

#include <gtest/gtest.h>
#include <unordered_map>

TEST(QualifiedName, ParseLocalAndFullValueRoundTrip) {
    using V = std::vector<TString>;
    // Inside brackets a dot is plain text and ]] stands for one ]. An opening bracket without its
    // partner is no error but part of the name, and writing it out gives [[only], since just the
    // closing bracket is doubled. A trailing dot adds an empty part, so "a." has two parts, "[]"
    // has one empty part and empty text has none.
    const struct {
        const char16_t* text;
        V parts;
        const char16_t* full;
    } cases[] = {
        {u"[dbo].[Orders]",            V{u"dbo", u"Orders"},              u"[dbo].[Orders]"           },
        {u"dbo.Orders",                V{u"dbo", u"Orders"},              u"[dbo].[Orders]"           },
        {u"[a.b].c",                   V{u"a.b", u"c"},                   u"[a.b].[c]"                },
        {u"[x]]y]",                    V{u"x]y"},                         u"[x]]y]"                   },
        {u"[Date].[Calendar].[Month]", V{u"Date", u"Calendar", u"Month"}, u"[Date].[Calendar].[Month]"},
        {u"[only",                     V{u"[only"},                       u"[[only]"                  },
        {u"a.",                        V{u"a", u""},                      u"[a].[]"                   },
        {u"[]",                        V{u""},                            u"[]"                       },
        {u"",                          V{},                               u""                         },
    };
    for (const auto& c : cases) {
        const QualifiedName name = QualifiedName::ParseLocal(c.text);
        EXPECT_EQ(name.GetParts(), c.parts) << TString(c.text).toStdString();
        EXPECT_EQ(name.GetFullValue(), c.full);
        EXPECT_EQ(QualifiedName::ParseGlobal(name.GetFullValue()), name) << TString(c.text).toStdString();
    }
}

TEST(QualifiedName, ParseUnquotedSplitsAtDotsOnly) {
    EXPECT_EQ(QualifiedName::ParseUnquoted(u"dbo.p x").GetFullValue(), u"[dbo].[p x]");
    EXPECT_EQ(QualifiedName::ParseUnquoted(u"[a]").GetParts(), std::vector<TString>{u"[a]"});
    // The part is stored as col]x; the bracket is doubled when the full text is written.
    EXPECT_EQ(QualifiedName::ParseUnquoted(u"col]x").GetFullValue(), u"[col]]x]");
    EXPECT_TRUE(QualifiedName::ParseUnquoted(u"").IsEmpty());
}

TEST(QualifiedName, RootLeafPushAndPop) {
    QualifiedName name = QualifiedName::ParseUnquoted(u"T");
    name.PushRoot(u"S");
    name.PushValue(u"C");
    EXPECT_EQ(name.GetCount(), 3);
    EXPECT_EQ(name.GetRootValue(), u"S");
    EXPECT_EQ(name.GetLeafValue(), u"C");
    EXPECT_EQ(name.GetPart(1), u"T");
    // Index 3 is one past the leaf. A part out of range reads as empty text.
    EXPECT_EQ(name.GetPart(3), u"");
    name.PopRoot().PopValue();
    EXPECT_EQ(name, QualifiedName(u"T"));
    // One part is left, so the second pop meets an empty name and must leave it empty.
    name.PopValue().PopValue();
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(name.GetLeafValue(), u"");
    EXPECT_EQ(name.GetRootValue(), u"");
}

TEST(QualifiedName, OrderAndHashTellPartsApart) {
    const QualifiedName joined(u"a.b");
    const QualifiedName split(u"a", u"b");
    EXPECT_NE(joined, split);
    // Parts are compared from the root on, and a name sorts before a longer one that starts with
    // it.
    EXPECT_LT(QualifiedName(u"a"), QualifiedName(u"a", u"b"));
    EXPECT_LT(QualifiedName(u"a", u"b"), QualifiedName(u"b"));

    std::unordered_map<QualifiedName, int, QualifiedName::Hash> bySession;
    QualifiedName t(u"T");
    // PushRoot changes the name it is called on, so each key is made from a copy of t.
    bySession[QualifiedName(t).PushRoot(u"25")] = 1;
    bySession[QualifiedName(t).PushRoot(u"255")] = 2;
    bySession[joined] = 3;
    bySession[split] = 4;
    EXPECT_EQ(bySession.size(), 4u);
    EXPECT_EQ(bySession.at(QualifiedName(u"25", u"T")), 1);
    // The nested hasher and std::hash must agree, so that containers may use either.
    EXPECT_EQ(QualifiedName::Hash()(split), std::hash<QualifiedName>()(QualifiedName(u"a", u"b")));
}
