// The connector registration hands the data layer this connector's own callbacks for the PostgreSQL
// class, no longer the stand-ins of a connector not built yet.
#include "connectors/postgresql/PostgreSQL90Dialect.h"
#include "connectors/postgresql/PostgreSQLConnection.h"
#include "connectors/registry/AllConnectors.h"
#include "platform/zyndata/Constants.h"

#include <gtest/gtest.h>

namespace {

TEST(PostgreSQLRegistration, TheClassKindHoldsTheConnectorsOwnCallbacks) {
    const ConnectorKindTable kinds = AllConnectorKinds();
    const ConnectorKind& kind = kinds.Get(PostgreSQLConstants::valueClassAttr);

    ConnectionAttributes attrs = {{u"server", u"db.example"}};
    RefCntPtr<DataConnection> connection = kind.factory(attrs);
    ASSERT_NE(dynamic_cast<PostgreSQLConnection*>(connection.get()), nullptr);
    EXPECT_EQ(kind.versionSelector(VersionNumber(9, 4, 1)), PostgreSQL90Dialect::Singleton());
    EXPECT_EQ(kind.driverSelector, nullptr);
    EXPECT_EQ(kind.driverEnumerator({}).size(), 4u);

    attrs[TString(DataConnection::attrSSLMode)] = u"require";
    kind.keychainExtractor(attrs);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrSSLMode)), 0u);
    ASSERT_NE(kind.normaliser, nullptr);
    ASSERT_NE(kind.bitness, nullptr);
    ASSERT_NE(kind.protocol, nullptr);
}

} // namespace
