/*
 * Tests the visitors that walk, copy and inspect trees of SQL relations. A sample tree with joins,
 * a union, custom SQL, a pivot and a subquery feeds the tests, and a text writer turns a whole
 * tree into one string, so that copies can be compared by content instead of by pointer. A cloner
 * subclass changes a node by overriding its visit method and handing the new node over with Push;
 * when nothing is pushed, the visited relation is kept.
 */
#include "platform/zyndata/RelationCloner.h"

#include "platform/zyndata/RelationAliasEnumerator.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLPivotRelation.h"
#include "platform/zyndata/SQLRelationVisitorImpl.h"
#include "platform/zyndata/SQLStoredProcRelation.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"

#include <gtest/gtest.h>

namespace {

// Every table gets one attribute and one column, so a copy that loses either differs in the text
// form, which ends in `{v/1}`.
SQLRelationRef Table(const TString& alias, const TString& schema, const TString& table) {
    return MakeRefCnt<SQLTableRelation>(alias, QualifiedName(schema, table),
                                        RelationAttributes{
                                            {u"k", u"v"}
    },
                                        RelationColumns{{{u"name", u"c1"}}});
}

// orders JOIN (customers UNION ALL archive) JOIN (custom SQL), with a pivot and a subquery beside.
SQLRelationRef SampleTree() {
    auto join1 = MakeRefCnt<SQLJoinRelation>(
        SQL_JOIN_LEFT, Table(u"o", u"public", u"orders"),
        MakeRefCnt<SQLUnionRelation>(TString(), Table(u"c", u"public", u"customers"),
                                     Table(u"a", u"archive", u"customers")),
        QueryExpressionRef());
    auto text = MakeRefCnt<SQLTextRelation>(u"Custom SQL Query", u"SELECT 1 AS x");
    auto sub = MakeRefCnt<SQLSubquery>(QualifiedName(TString(u"sq")), Table(u"inner", u"s", u"t"));
    auto join2 = MakeRefCnt<SQLJoinRelation>(SQL_JOIN_INNER, SQLRelationRef(join1), SQLRelationRef(text),
                                             QueryExpressionRef());
    auto pivot = MakeRefCnt<SQLPivotRelation>(u"p", Table(u"w", u"s", u"wide"),
                                              std::vector<TString>{u"q1", u"q2"}, u"quarter", u"amount");
    auto join3 = MakeRefCnt<SQLJoinRelation>(SQL_JOIN_FULL, SQLRelationRef(join2), SQLRelationRef(pivot),
                                             QueryExpressionRef());
    // The tree leans left: right(full(inner(left(o, union(c, a)), text), pivot(w)),
    // subquery(inner)). A walk that takes the left side first therefore meets o, c, a, the custom
    // SQL, w and inner, and the order test depends on this.
    return MakeRefCnt<SQLJoinRelation>(SQL_JOIN_RIGHT, SQLRelationRef(join3),
                                       MakeRefCnt<SQLSubqueryRelation>(RefCntPtr<const SQLSubquery>(sub)),
                                       QueryExpressionRef());
}

// Records the visit order; stands for the connectors' small visitors over the default walk.
class OrderRecorder : public SQLRelationVisitorImpl {
public:
    // Holds leaves only: joins, unions, pivots and subqueries keep their default visits, which
    // just lead further down.
    std::vector<TString> seen;
    void VisitSQLTableRelation(const SQLTableRelation& r) override {
        seen.push_back(u"table:" + r.GetName());
    }
    void VisitSQLTextRelation(const SQLTextRelation& r) override { seen.push_back(u"text:" + r.GetName()); }
    void VisitSQLStoredProcRelation(const SQLStoredProcRelation& r) override {
        seen.push_back(u"proc:" + r.GetName());
    }
};

// Renames the table of the first table relation only, like a single-table editor.
class FirstTableRenamer : public RelationCloner {
public:
    // Stays set after the first rename, so one renamer makes one edit; a second tree needs a new
    // renamer.
    bool replaced = false;
    void VisitSQLTableRelation(const SQLTableRelation& r) override {
        // Returning without a Push is how a visit says "keep this relation".
        if (replaced)
            return;
        // The visited node is const and may belong to other trees, so a new one is made that takes
        // over the alias, attributes and columns.
        Push(MakeRefCnt<SQLTableRelation>(r.GetName(), QualifiedName(TString(u"renamed")), r.GetAttributes(),
                                          r.GetColumns()));
        replaced = true;
    }
};

// Writes the tree as text so that two trees can be compared whole.
class TreeText : public SQLRelationVisitor {
public:
    // Grows over the whole walk, so each tree needs a fresh writer. Brackets around the children
    // make trees with the same leaves but another nesting differ.
    TString out;
    void VisitSQLJoinRelation(const SQLJoinRelation& r) override {
        out += TString::Format(u"join%d(", static_cast<int>(r.GetJoinType()));
        r.GetLeftRelation()->Accept(*this);
        out += u",";
        r.GetRightRelation()->Accept(*this);
        out += u")";
    }
    void VisitSQLSubqueryRelation(const SQLSubqueryRelation& r) override {
        out += u"sub:" + r.GetName() + u"(";
        r.GetSubquery()->GetFrom()->Accept(*this);
        out += u")";
    }
    void VisitSQLTableRelation(const SQLTableRelation& r) override {
        // Alias, full name, value of attribute k and number of columns: the first table gives
        // `table:o=[public].[orders]{v/1}`.
        out += u"table:" + r.GetName() + u"=" + r.GetTableName().GetFullValue() + u"{" +
               r.GetAttribute(u"k") + TString::Format(u"/%d}", static_cast<int>(r.GetColumns().size()));
    }
    void VisitSQLStoredProcRelation(const SQLStoredProcRelation& r) override {
        out += u"proc:" + r.GetName();
    }
    void VisitSQLTextRelation(const SQLTextRelation& r) override { out += u"text:" + r.GetSQL(); }
    void VisitSQLUnionRelation(const SQLUnionRelation& r) override {
        out += u"union(";
        r.GetLeftRelation()->Accept(*this);
        out += u",";
        r.GetRightRelation()->Accept(*this);
        out += u")";
    }
    void VisitSQLPivotRelation(const SQLPivotRelation& r) override {
        out += u"pivot:" + r.GetName() + u"(";
        r.GetRelation()->Accept(*this);
        out += u")";
    }
};

TString Text(const SQLRelationRef& r) {
    TreeText t;
    r->Accept(t);
    return t.out;
}

} // namespace

TEST(SQLRelationVisitorImpl, WalksLeftBeforeRightAndIntoPivotsAndSubqueries) {
    OrderRecorder recorder;
    // The temporary tree lives until the end of this statement, which is enough because the
    // recorder keeps strings and no nodes.
    recorder.Visit(SampleTree().get());
    const std::vector<TString> expected{u"table:o", u"table:c",    u"table:a", u"text:Custom SQL Query",
                                        u"table:w", u"table:inner"};
    EXPECT_EQ(recorder.seen, expected);
}

TEST(RelationCloner, CloneIsAnEqualTreeOfNewNodes) {
    SQLRelationRef tree = SampleTree();
    SQLRelationRef copy = RelationCloner::Clone(tree);
    ASSERT_TRUE(copy);
    // The pointer check shows that the root is new; the text check then covers alias, names,
    // attributes and nesting below it.
    EXPECT_NE(copy.get(), tree.get());
    EXPECT_EQ(Text(copy), Text(tree));
    // A null relation clones to null instead of failing.
    EXPECT_EQ(RelationCloner::Clone(SQLRelationRef()), nullptr);
}

TEST(RelationCloner, SubclassRewritesOneNodeAndLeavesTheOriginalAlone) {
    SQLRelationRef tree = SampleTree();
    // Taken before the edit, because a cloner that wrote into shared nodes would change this tree
    // as well and a later text would hide it.
    const TString before = Text(tree);
    FirstTableRenamer renamer;
    SQLRelationRef edited = renamer.Visit(tree);
    EXPECT_EQ(Text(tree), before);
    const TString after = Text(edited);
    // The name is new, while the attribute and the column came over from the old node.
    EXPECT_TRUE(after.contains(u"table:o=[renamed]{v/1}"));
    // Only the first table was replaced: the later ones keep their names.
    EXPECT_TRUE(after.contains(u"table:c=[public].[customers]"));
    EXPECT_TRUE(after.contains(u"table:inner=[s].[t]"));
}

TEST(RelationCloner, VisitThatPushesNothingKeepsTheRelation) {
    FirstTableRenamer renamer;
    // Set in advance, the flag makes the renamer push nothing for any table.
    renamer.replaced = true;
    SQLRelationRef table = Table(u"t", u"s", u"x");
    // The very same node comes back, not an equal copy.
    EXPECT_EQ(renamer.Visit(table).get(), table.get());
    SQLRelationRef tree = SampleTree();
    // The nodes above the tables may be new ones, so here only the content is compared.
    EXPECT_EQ(Text(renamer.Visit(tree)), Text(tree));
}

TEST(RelationAliasEnumerator, MapsTableAliasesToNamesAndOthersToEmpty) {
    auto aliases = RelationAliasEnumerator::Enumerate(SampleTree().get());
    // Only tables have a name to map to; custom SQL and the subquery keep their alias with an
    // empty one. The pivot `p` is not listed but its table `w` is. With the subquery it is the
    // other way round: `sq` is listed and `inner` is not, as an alias inside a subquery cannot be
    // used outside it.
    std::map<TString, QualifiedName> expected{
        {u"o",                               QualifiedName(TString(u"public"),  TString(u"orders"))},
        {u"c",                                  QualifiedName(TString(u"public"),                                                                TString(u"customers"))},
        {u"a",            QualifiedName(TString(u"archive"),TString(u"customers"))},
        {u"Custom SQL Query",QualifiedName()                   },
        {u"w",                QualifiedName(TString(u"s"),                                             TString(u"wide"))},
        {u"sq",                               QualifiedName()                     },
    };
    EXPECT_EQ(aliases, expected);
    EXPECT_TRUE(RelationAliasEnumerator::Enumerate(nullptr).empty());
}
