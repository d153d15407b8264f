// The registration gives every class its configuration creator, its formatter hook's document
// callbacks and, for SAP HANA and SAP BW, its connection parser; a class whose connection is refused
// gets no document callbacks.

#include "connectors/registry/ConnectorDocumentCallbacks.h"

#include "RegistryFixture.h"
#include "connectors/formatters/ConnectionWriters.h"
#include "connectors/formatters/DatabaseVariableConnections.h"
#include "connectors/registry/RegisterProDataServer.h"
#include "connectors/registry/RegistrationOrder.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/BaseConnectionConfig.h"
#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/DataSourceDOMCompare.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/SQLConnection.h"

#include <set>

namespace {

// These registries are static and outlive a test, so entries left by one test could satisfy the
// Contains checks of the next. A new document registry that the registration fills has to be
// cleared here too.
void ClearDocumentRegistries() {
    ConnectionPropertyFormatter::sDataFormatters.clear();
    ConnectionPropertyFormatter::sTableNameFormatters.clear();
    DataConnectionFormatter::sGetConnectionFiles.clear();
    DataConnectionFormatter::sFormatters.clear();
    DataSourceParser::sResolveConnectionRegistry.clear();
    DataSourceDOMCompare::sNormaliseConnectionRegistry.clear();
    DataConnectionParser::ResetForTests();
}

class ConnectorDocumentCallbacksTest : public RegistryTest {
protected:
    // The base set-up runs first, then the document registries are emptied. Flags 88 and 89 have
    // to be on before the registration, because some configuration creators are registered only
    // with them and the first test asserts a creator for every row.
    void SetUp() override {
        RegistryTest::SetUp();
        ClearDocumentRegistries();
        config->SetTestMode(false);
        flags.Set(88, true).Set(89, true);
    }
    void TearDown() override {
        ClearDocumentRegistries();
        RegistryTest::TearDown();
    }
    // The registration object must be installed before RegisterAll runs. A test that refuses
    // classes fills registrar.refused before calling this.
    void RunRegistration() {
        RegisterProDataServer::Install(true);
        registrar.RegisterAll();
    }
    // Fixture members live from before SetUp until after TearDown, so the settings made in SetUp
    // cover the whole test body.
    AppConfigScope config;
    FeatureFlagsScope flags;
    RecordingRegistrar registrar;
};

// Configuration classes other connectors provide.
const std::set<std::u16string_view> kOthersConfigurations{SQLLayeredConstants::valueClassAttr,
                                                          StatTransferDirectConstants::valueClassAttr,
                                                          GoogleAnalyticsConstants::valueClassAttr};

TEST_F(ConnectorDocumentCallbacksTest, EveryConfigurationCreatorMakesTheConfigurationOfItsClass) {
    RunRegistration();
    int made = 0;
    for (const ConfigurationPhaseRow& row : RegistrationOrder::Configurations()) {
        const TString cls(row.classAttr);
        const RegisterDataSources::ConfigCreator creator = RegisterDataSources::FindConnectionConfig(cls);
        ASSERT_NE(creator, nullptr) << cls.toStdString();
        if (kOthersConfigurations.count(row.classAttr))
            continue;
        // A connection with nothing but its class attribute and a null second argument is all a
        // creator gets here, so a creator has to cope with the other attributes being absent.
        const auto dataSource = MakeRefCnt<DataSource>(u"ds", MakeRefCnt<SQLConnection>(
                                                                  ConnectionAttributes{
                                                                      {u"class", cls}
        },
                                                                  nullptr));
        const RefCntPtr<BaseConnectionConfig> configuration = creator(dataSource);
        ASSERT_TRUE(configuration) << cls.toStdString();
        // Catches a creator registered under another class's name, which the null check above
        // would let through.
        EXPECT_EQ(configuration->GetConnectionClass(), cls);
        ++made;
    }
    // Guards against a shortened list passing unnoticed. With the three classes skipped above this
    // makes 41, the total of creators that RegisterProDataServerTest expects with both flags on.
    EXPECT_EQ(made, 38);
}

TEST_F(ConnectorDocumentCallbacksTest, EveryHookedClassGetsItsDocumentCallbacks) {
    RunRegistration();
    for (std::u16string_view cls : RegistrationOrder::FormatterHooks()) {
        const TString key(cls);
        EXPECT_TRUE(DataConnectionFormatter::sFormatters.Contains(key)) << key.toStdString();
        EXPECT_TRUE(ConnectionPropertyFormatter::sDataFormatters.Contains(key)) << key.toStdString();
        EXPECT_TRUE(DataSourceDOMCompare::sNormaliseConnectionRegistry.Contains(key)) << key.toStdString();
    }
    // A class can have a connection and a configuration without a formatter, and MarkLogic is such
    // a class.
    EXPECT_FALSE(DataConnectionFormatter::sFormatters.Contains(TString(MarkLogicConstants::valueClassAttr)));
    // Find returns a pointer to the stored callback, so the dereferenced value is compared with
    // the function's address. That proves which callback is stored, where Contains proves only
    // that there is one.
    EXPECT_EQ(*DataConnectionFormatter::sFormatters.Find(TString(PostgreSQLConstants::valueClassAttr)),
              &PostgreSQLFormatter::OutputConnection);
    EXPECT_EQ(*ConnectionPropertyFormatter::sDataFormatters.Find(TString(BigSQLConstants::valueClassAttr)),
              *ConnectionPropertyFormatter::sDataFormatters.Find(TString(DB2Constants::valueClassAttr)));
    EXPECT_EQ(DataConnectionParser::FindConnectionParser(TString(HanaConstants::valueClassAttr)),
              &HanaParser::ParseConnection);
    EXPECT_EQ(DataConnectionParser::FindConnectionParser(TString(SapBWConstants::valueClassAttr)),
              &SapBWParser::ParseConnection);
}

TEST_F(ConnectorDocumentCallbacksTest, ARefusedClassGetsNoParserAndNoDocumentCallbacks) {
    // Must be set before the registration, which asks the registrar about each class as it goes.
    registrar.refused = {TString(HanaConstants::valueClassAttr),
                         TString(PostgreSQLConstants::valueClassAttr)};
    RunRegistration();
    EXPECT_EQ(DataConnectionParser::FindConnectionParser(TString(HanaConstants::valueClassAttr)), nullptr);
    // Refusing SAP HANA must not take the parser of SAP BW with it.
    EXPECT_NE(DataConnectionParser::FindConnectionParser(TString(SapBWConstants::valueClassAttr)), nullptr);
    EXPECT_FALSE(DataConnectionFormatter::sFormatters.Contains(TString(PostgreSQLConstants::valueClassAttr)));
    // The configuration creator is registered anyway.
    EXPECT_NE(RegisterDataSources::FindConnectionConfig(TString(PostgreSQLConstants::valueClassAttr)),
              nullptr);
}

} // namespace
