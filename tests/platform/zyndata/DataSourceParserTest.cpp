// The data-source document read into a data source, the rebuild from an edited root connection, and
// the record an extract keeps about itself.

#include "platform/zyndata/DataSourceParser.h"

#include "platform/zyncore/DOM.h"
#include "platform/zyndata/DataEngineExtract.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/testing/SQLiteTestConnector.h"

#include <gtest/gtest.h>

namespace {

// Registers a single connection class, "plain", backed by the SQLite test connection. Documents in
// these tests name it in their class attribute, and a class missing from the registry is refused.
class Registrar : public RegisterDataSources {
protected:
    void RegisterPlatform() override {
        RegisterConnectionImpl(u"plain", &CreateSQLiteTestConnection, nullptr, nullptr);
    }
};

// Registration is reached through static calls and outlives a single test, so the fixture clears
// it on both sides: before, to drop what an earlier test left, and after, so that "plain" does not
// leak into later tests.
class DataSourceParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataSources::ResetForTests();
        Registrar().RegisterAll();
    }
    void TearDown() override { RegisterDataSources::ResetForTests(); }

    // Parses the text and builds a data source from its root element. The DOM is destroyed on
    // return, so whatever the tests read must have been taken out of it by then. EXPECT_TRUE is
    // used because the ASSERT macros need a function returning void.
    DataSourceRef Parse(const TString& xml) {
        DOM dom;
        EXPECT_TRUE(dom.SetFromXMLString(xml));
        return DataSourceParser::SetFromDOMElement(nullptr, *dom.GetRoot(), nullptr);
    }
};

TEST_F(DataSourceParserTest, ReadsTheConnectionItsRelationTheColumnsAndTheExtract) {
    // In the table attribute a doubled closing bracket stands for one inside a name, so
    // [public].[order]]s] splits into "public" and "order]s".
    const DataSourceRef ds =
        Parse(u"<datasource name='Orders'><connection class='plain' server='db1' "
              u"username='u'><relation name='o' type='table' table='[public].[order]]s]'/>"
              u"</connection><column name='id' datatype='integer'/><column name='note'/>"
              u"<extract incremental-key='id'/></datasource>");
    EXPECT_EQ(ds->GetName(), TString(u"Orders"));
    EXPECT_EQ(ds->GetRootConnection()->GetConnectionAttribute(u"server"), TString(u"db1"));
    EXPECT_EQ(ds->GetRootConnection()->GetConnectionAttribute(u"username"), TString(u"u"));
    // The relation is reached through SQLConnection, not the general connection type, hence the
    // cast. The ASSERT stops the test before a null pointer is followed.
    const auto sql = DynamicPointerCast<SQLConnection>(ds->GetMutableRootConnection());
    ASSERT_TRUE(sql);
    const auto* table = dynamic_cast<const SQLTableRelation*>(sql->GetRelation().get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetName(), TString(u"o"));
    EXPECT_EQ(table->GetTableName(), QualifiedName(u"public", u"order]s"));
    ASSERT_EQ(ds->GetColumns().size(), 2u);
    // Columns keep document order, and one without a datatype attribute is accepted as DT_UNKNOWN.
    EXPECT_EQ(ds->GetColumns()[0].type, DT_INTEGER);
    EXPECT_EQ(ds->GetColumns()[1].type, DT_UNKNOWN);
    EXPECT_TRUE(ds->HasExtract());
    EXPECT_EQ(ds->GetExtract().incrementalKey, TString(u"id"));

    // For a text relation the SQL is the element's own content, not an attribute. An extract
    // element with enabled='false' counts as having no extract.
    const DataSourceRef custom =
        Parse(u"<datasource><connection class='plain'><relation name='q' type='text'>"
              u"SELECT 1 AS a</relation></connection><extract enabled='false'/></datasource>");
    const auto* text = dynamic_cast<const SQLTextRelation*>(
        DynamicPointerCast<SQLConnection>(custom->GetMutableRootConnection())->GetRelation().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetSQL(), TString(u"SELECT 1 AS a"));
    EXPECT_FALSE(custom->HasExtract());
}

TEST_F(DataSourceParserTest, RefusesDocumentsThatDescribeNoDataSource) {
    // Pairs a well-formed document that breaks one rule with a fragment of the message expected
    // for it. The rules cover the root element, the connection and its class, the relation's type
    // and table, and the column's name and data type.
    const std::vector<std::pair<const char16_t*, const char16_t*>> cases{
        {u"<workbook/>",                                                                              u"not <datasource>"},
        {u"<datasource/>",                                                                            u"no connection"   },
        {u"<datasource><connection server='x'/></datasource>",                                        u"names no class"  },
        {u"<datasource><connection class='plain'><relation type='view'/></connection></datasource>",
         u"unknown type"                                                                                                 },
        {u"<datasource><connection class='plain'><relation type='table'/></connection></datasource>",
         u"names no table"                                                                                               },
        {u"<datasource><connection class='plain'/><column datatype='integer'/></datasource>",         u"no name"         },
        {u"<datasource><connection class='plain'/><column name='c' datatype='money'/></datasource>",
         u"unknown data type"                                                                                            },
    };
    for (const auto& [xml, expected] : cases) {
        try {
            Parse(xml);
            // Reached if Parse accepts the document. ADD_FAILURE records this without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << TString(xml).toStdString();
        } catch (const DataSourceException& e) {
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::ConfigurationError);
            EXPECT_TRUE(e.GetConcatenatedMessages().contains(expected))
                << e.GetConcatenatedMessages().toStdString();
        }
    }
    // This document is complete, but no factory is registered for its class. It has a separate
    // check because the type is UnsupportedPlatform, where the malformed documents give
    // ConfigurationError.
    try {
        Parse(u"<datasource><connection class='unregistered'/></datasource>");
        ADD_FAILURE();
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnsupportedPlatform);
    }
}

TEST_F(DataSourceParserTest, RefreshRebuildsTheDataSourceFromItsEditedConnection) {
    const DataSourceRef ds =
        Parse(u"<datasource name='Orders'><connection class='plain' username='published'>"
              u"<relation name='o' type='table' table='[o]'/></connection>"
              u"<column name='id'/><extract incremental-key='id'/></datasource>");
    // The attributes are changed in a local variable and take effect through UpdateConnectionInfo.
    // This and SetModified must come before Refresh, which builds the new data source from the
    // state it finds.
    ConnectionAttributes attrs = ds->GetRootConnection()->GetConnectionInfo();
    attrs[u"username"] = u"local";
    ds->GetMutableRootConnection()->UpdateConnectionInfo(attrs);
    ds->SetModified(true);
    const DataSourceRef rebuilt = DataSourceParser::Refresh(nullptr, ds, nullptr, false, {}, 0);
    // Both the data source and its root connection must be new objects, and the new connection
    // starts out unconnected.
    EXPECT_NE(rebuilt.get(), ds.get());
    EXPECT_NE(rebuilt->GetRootConnection().get(), ds->GetRootConnection().get());
    EXPECT_FALSE(rebuilt->GetRootConnection()->IsConnected());
    // The document said "published", so "local" shows that the rebuild takes the attributes from
    // the edited connection and not from the text first parsed. The relation, the extract settings
    // and the modified flag carry over as well.
    EXPECT_EQ(rebuilt->GetRootConnection()->GetConnectionAttribute(u"username"), TString(u"local"));
    EXPECT_EQ(DynamicPointerCast<SQLConnection>(rebuilt->GetMutableRootConnection())->GetRelation(),
              DynamicPointerCast<SQLConnection>(ds->GetMutableRootConnection())->GetRelation());
    EXPECT_EQ(rebuilt->GetExtract().incrementalKey, TString(u"id"));
    EXPECT_TRUE(rebuilt->IsModified());
}

TEST(DataEngineExtractTest, TheRecordReadsBackWithTheMarkAsTheKeysType) {
    const DataEngineDatabaseRef db = DataEngineDatabase::OpenInMemory();
    // A database without a record gives an empty result, not an error.
    EXPECT_FALSE(DataEngineExtract::ReadInfo(*db, DT_INTEGER));
    DataEngineExtract::Info info;
    info.uri = u"ds";
    info.refreshTime = u"2030-01-02 03:04:05";
    info.refreshType = TString(DataEngineExtract::kIncremental);
    info.keyColumn = u"changed";
    info.highWaterMark = DataValue::MakeDatetime(DateTime(2030, 1, 2, 3, 4, 5));
    DataEngineExtract::WriteInfo(*db, info);
    // The same Info is written again with another key and a mark of another type. The read below
    // must return "id" and 7, so the second write takes the place of the first, datetime mark
    // included.
    info.highWaterMark = DataValue::MakeInt(7);
    info.keyColumn = u"id";
    DataEngineExtract::WriteInfo(*db, info);
    // The caller supplies the key column's type, and the stored mark comes back as a value of that
    // type.
    const auto back = DataEngineExtract::ReadInfo(*db, DT_INTEGER);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uri, TString(u"ds"));
    EXPECT_EQ(back->refreshType, TString(u"incremental"));
    EXPECT_EQ(back->keyColumn, TString(u"id"));
    EXPECT_EQ(back->highWaterMark.GetType(), DT_INTEGER);
    EXPECT_EQ(back->highWaterMark.GetInt(), 7);
}

} // namespace
