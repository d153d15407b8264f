// The refresh's connection validators: what each puts into the connection it validates from the saved
// credentials and the local connection-file path, and what it leaves as the published definition had it.

#include "datasync/client/ConnectionValidators.h"

#include "datasync/client/SingleTableEditor.h"
#include "platform/zyncore/DOM.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/testing/SQLiteTestConnector.h"
#include "platform/zyndoc/WorkbookUtils.h"
#include "platform/zynworkbook/WorkbookEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace DataSync;

// Registers the connection classes that these tests parse, all backed by the SQLite test
// connector, so no real database or driver is needed. A test that calls Validate with another
// class must add it here.
class Registrar : public RegisterDataSources {
protected:
    void RegisterPlatform() override {
        for (std::u16string_view cls :
             {PostgreSQLConstants::valueClassAttr, TextFileConstants::valueClassAttr,
              TextScanConstants::valueClassAttr, AccessConstants::valueClassAttr,
              ExcelConstants::valueClassAttr, ExcelDirectConstants::valueClassAttr})
            RegisterConnectionImpl(TString(cls), &CreateSQLiteTestConnection, nullptr, nullptr);
    }
};

// Adds nothing to the base class; it only fills the authenticator argument that a validator's
// signature demands.
class NoAuthenticator : public ValidatingConnector::Authenticator {};

// The registered data sources and the validator table are static, shared by all tests in the
// process, so the fixture resets them both before and after each test.
class ConnectionValidatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataSources::ResetForTests();
        Registrar().RegisterAll();
        ValidatingConnector::sConnectionValidators.clear();
    }
    // Runs before the fixture's members are destroyed. The installed validators read those members
    // at validation time, so the values must be cleared while the members still exist.
    void TearDown() override {
        ClearConnectionValidatorValues();
        ValidatingConnector::sConnectionValidators.clear();
        RegisterDataSources::ResetForTests();
    }

    // The data source of a document with the connection's attributes and relation, validated by the
    // validator installed for its class.
    DataSourceRef Validate(const std::u16string_view cls, const TString& attributes,
                           const TString& relation = u"<relation name='t' type='table' table='[t]'/>") {
        // The attributes and the relation are pasted into the XML as they stand, so callers must
        // pass well-formed, already escaped markup.
        DOM dom;
        EXPECT_TRUE(dom.SetFromXMLString(u"<datasource><connection class='" + TString(cls) + u"' " +
                                         attributes + u">" + relation + u"</connection></datasource>"));
        const DataSourceRef dataSource =
            DataSourceParser::SetFromDOMElement(nullptr, *dom.GetRoot(), nullptr);
        // InstallConnectionValidators must have run first, as SetUp leaves the table empty. Find
        // gives a pointer to the stored function, hence the double dereference in the call below.
        const ValidatingConnector::ConnectionValidator* validator =
            ValidatingConnector::sConnectionValidators.Find(TString(cls));
        EXPECT_TRUE(validator);
        // A local copy of the attributes is passed, next to the data source that they were taken
        // from.
        ConnectionAttributes attrs = dataSource->GetRootConnection()->GetConnectionInfo();
        NoAuthenticator authenticator;
        return (*validator)(m_editor, attrs, dataSource, authenticator);
    }

    // Reads from the root connection of the result. An attribute that is not set reads as an empty
    // string, which the driver checks below rely on.
    static TString Attribute(const DataSourceRef& dataSource, std::u16string_view name) {
        return dataSource->GetRootConnection()->GetConnectionAttribute(TString(name));
    }

    // The document must be declared before the editor, which is constructed from it.
    WorkbookDoc m_document{u"temp", WorkbookUtils::GetZyndocServices()};
    WorkbookEditor m_editor{m_document};
    // These start empty, meaning that nothing was saved locally. Tests change them after
    // installing the validators and expect the next validation to see the new values.
    TString m_user;
    TString m_password;
    std::filesystem::path m_path;
};

TEST_F(ConnectionValidatorsTest, DatabaseConnectionsTakeTheSavedCredentialsOrKeepThePublishedOnes) {
    InstallConnectionValidators(m_user, m_password, m_path);
    DataSourceRef validated =
        Validate(PostgreSQLConstants::valueClassAttr, u"username='published' password='pw'");
    EXPECT_EQ(Attribute(validated, DataConnection::attrUsername), TString(u"published"));
    EXPECT_EQ(Attribute(validated, DataConnection::attrPassword), TString(u"pw"));
    // The data source counts as modified even though both credentials kept their published values,
    // and validating it leaves the connection closed.
    EXPECT_TRUE(validated->IsModified());
    EXPECT_FALSE(validated->GetRootConnection()->IsConnected());

    // The validators are not installed again: they refer to these members and pick up the change
    // by themselves.
    m_user = u"local";
    m_password = u"local-pw";
    validated = Validate(PostgreSQLConstants::valueClassAttr, u"username='published' password='pw'");
    EXPECT_EQ(Attribute(validated, DataConnection::attrUsername), TString(u"local"));
    EXPECT_EQ(Attribute(validated, DataConnection::attrPassword), TString(u"local-pw"));
}

TEST_F(ConnectionValidatorsTest, EveryClassOfTheTableGetsItsValidator) {
    InstallConnectionValidators(m_user, m_password, m_path);
    const auto& validators = ValidatingConnector::sConnectionValidators;
    // The exact size makes a class that is added or dropped fail here, even if it is not among
    // those looked up below.
    EXPECT_EQ(validators.size(), 30u);
    // Access and Excel need a driver as well as the file, whereas the direct Excel class in the
    // third line takes the file alone.
    EXPECT_EQ(*validators.Find(TString(AccessConstants::valueClassAttr)), &FileAndDriverValidator);
    EXPECT_EQ(*validators.Find(TString(ExcelConstants::valueClassAttr)), &FileAndDriverValidator);
    EXPECT_EQ(*validators.Find(TString(ExcelDirectConstants::valueClassAttr)), &FileValidator);
    EXPECT_EQ(*validators.Find(TString(TextFileConstants::valueClassAttr)), &FolderAndFileValidator);
    EXPECT_EQ(*validators.Find(TString(TextScanConstants::valueClassAttr)), &SingleTableFileValidator);
    // This class and the next are not registered by the fixture; looking up their table entries
    // needs no connection.
    EXPECT_EQ(*validators.Find(TString(HiveConstants::valueClassAttr)), &CredentialsValidator);
    EXPECT_EQ(*validators.Find(TString(SQLServerConstants::valueClassAttr)), &CredentialsValidator);
}

TEST_F(ConnectionValidatorsTest, FileConnectionsTakeTheLocalPathOrKeepThePublishedFile) {
    InstallConnectionValidators(m_user, m_password, m_path);
    const TString published = u"filename='orders.csv' directory='/published/'";
    // With an empty path, each class must keep the file and directory it was published with, and
    // Access must not gain a driver either.
    for (std::u16string_view cls : {TextFileConstants::valueClassAttr, TextScanConstants::valueClassAttr,
                                    AccessConstants::valueClassAttr, ExcelDirectConstants::valueClassAttr}) {
        const DataSourceRef validated = Validate(cls, published);
        EXPECT_EQ(Attribute(validated, DataConnection::attrFilename), TString(u"orders.csv"));
        EXPECT_EQ(Attribute(validated, DataConnection::attrDirectory), TString(u"/published/"));
        EXPECT_EQ(Attribute(validated, JetConstants::attrDriver), TString());
    }

    struct Case {
        std::string path;
        const char16_t* directory;
        const char16_t* file;
    };
    // The path is split at its last separator, and the directory always ends in a slash unless it
    // is empty. So "C:\data\sales.csv" gives "C:\data/", keeping the earlier backslash, and the
    // double slash in "/data//sales.csv" shrinks to one. A bare file name gives an empty
    // directory, which must replace the published one.
    const std::vector<Case> cases{
        {"/data/in/sales.csv",  u"/data/in/", u"sales.csv"},
        {"C:\\data\\sales.csv", u"C:\\data/", u"sales.csv"},
        {"/data//sales.csv",    u"/data/",    u"sales.csv"},
        {"/sales.csv",          u"/",         u"sales.csv"},
        {"sales.csv",           u"",          u"sales.csv"},
    };
    for (const Case& c : cases) {
        // Assigning the member is enough, since the installed validator reads it on each call.
        m_path = c.path;
        const DataSourceRef validated = Validate(TextFileConstants::valueClassAttr, published);
        EXPECT_EQ(Attribute(validated, DataConnection::attrDirectory), TString(c.directory)) << c.path;
        EXPECT_EQ(Attribute(validated, DataConnection::attrFilename), TString(c.file)) << c.path;
    }
}

TEST_F(ConnectionValidatorsTest, AccessAndExcelFilesGetTheDriverOfTheirFile) {
    InstallConnectionValidators(m_user, m_password, m_path);
    m_path = "/data/budget.xlsx";
    DataSourceRef validated = Validate(ExcelConstants::valueClassAttr, u"filename='/old.xls'");
    // Here the filename attribute holds the full path, unlike the text file class, which splits it
    // into directory and file.
    EXPECT_EQ(Attribute(validated, DataConnection::attrFilename), TString(u"/data/budget.xlsx"));
    EXPECT_EQ(Attribute(validated, JetConstants::attrDriver),
              TString(u"Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)"));
    m_path = "/data/shop.accdb";
    validated = Validate(AccessConstants::valueClassAttr, u"filename='/old.mdb'");
    EXPECT_EQ(Attribute(validated, JetConstants::attrDriver),
              TString(u"Microsoft Access Driver (*.mdb, *.accdb)"));
    // The path still ends in .accdb, so this shows that the direct Excel class sets no driver
    // whatever the file is.
    validated = Validate(ExcelDirectConstants::valueClassAttr, u"filename='/old.xlsx'");
    EXPECT_EQ(Attribute(validated, DataConnection::attrFilename), TString(u"/data/shop.accdb"));
    EXPECT_EQ(Attribute(validated, JetConstants::attrDriver), TString());
}

TEST_F(ConnectionValidatorsTest, TheTextScanTableTakesTheNameOfTheNewFileAndOnlyTheFirstTable) {
    InstallConnectionValidators(m_user, m_password, m_path);
    m_path = "/data/march.csv";
    // The table name is the file name with its dot written as #, so feb.csv appears as [feb#csv].
    const DataSourceRef validated = Validate(TextScanConstants::valueClassAttr, u"filename='feb.csv'",
                                             u"<relation name='feb#csv' type='table' table='[feb#csv]'/>");
    const auto* table = dynamic_cast<const SQLTableRelation*>(
        DynamicPointerCast<SQLConnection>(validated->GetMutableRootConnection())->GetRelation().get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTableName(), QualifiedName(TString(u"march#csv")));
    // Only the table that is read changes, from feb#csv to march#csv; the relation keeps its own
    // name.
    EXPECT_EQ(table->GetName(), TString(u"feb#csv"));

    const auto first = MakeRefCnt<SQLTableRelation>(u"a", QualifiedName(TString(u"a#csv")));
    const auto second = MakeRefCnt<SQLTableRelation>(u"b", QualifiedName(TString(u"b#csv")));
    // The editor is driven directly with a join of two tables, as the document above has only one.
    // The left table becomes new#csv and the right one must come back unchanged.
    Crewbase::SingleTableEditor editor(u"new.csv");
    const SQLRelationRef joined = editor.Visit(
        MakeRefCnt<SQLJoinRelation>(SQL_JOIN_INNER, first, second, nullptr, RelationAttributes{}));
    const auto* join = dynamic_cast<const SQLJoinRelation*>(joined.get());
    ASSERT_TRUE(join);
    EXPECT_EQ(dynamic_cast<const SQLTableRelation*>(join->GetLeftRelation().get())->GetTableName(),
              QualifiedName(TString(u"new#csv")));
    EXPECT_EQ(join->GetRightRelation(), SQLRelationRef(second));
}

TEST_F(ConnectionValidatorsTest, ValidatorsWithoutTheRefreshsValuesEditNothing) {
    {
        // The strings and the path are declared before the scope object, so they are destroyed
        // after it. The validators' values are therefore dropped while what they refer to is still
        // alive.
        TString user = u"local";
        TString password = u"local-pw";
        std::filesystem::path path = "/data/sales.csv";
        const ConnectionValidatorValuesScope values;
        InstallConnectionValidators(user, password, path);
    }
    // The validators are still in the static table after the block, so they are found and run;
    // without values they leave the published credentials, file and directory alone.
    DataSourceRef validated =
        Validate(PostgreSQLConstants::valueClassAttr, u"username='published' password='pw'");
    EXPECT_EQ(Attribute(validated, DataConnection::attrUsername), TString(u"published"));
    validated = Validate(TextFileConstants::valueClassAttr, u"filename='orders.csv' directory='/published/'");
    EXPECT_EQ(Attribute(validated, DataConnection::attrFilename), TString(u"orders.csv"));
    EXPECT_EQ(Attribute(validated, DataConnection::attrDirectory), TString(u"/published/"));
}

} // namespace
