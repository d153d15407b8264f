// The connector registration hands the data layer the PostgreSQL family's own callbacks for the
// Greenplum, Redshift, ParAccel and Aster nCluster classes, no longer the stand-ins.
#include "connectors/postgresql/AsterNCluster46Dialect.h"
#include "connectors/postgresql/AsterNClusterConnection.h"
#include "connectors/postgresql/AsterNClusterODBCProtocol.h"
#include "connectors/postgresql/GreenplumConnection.h"
#include "connectors/postgresql/GreenplumDialect.h"
#include "connectors/postgresql/GreenplumDriverResolver.h"
#include "connectors/postgresql/GreenplumODBCProtocol.h"
#include "connectors/postgresql/ParAccel40Dialect.h"
#include "connectors/postgresql/ParAccelConnection.h"
#include "connectors/postgresql/ParAccelODBCProtocol.h"
#include "connectors/postgresql/RedShiftConnection.h"
#include "connectors/postgresql/RedShiftDialect.h"
#include "connectors/postgresql/RedShiftDriverResolver.h"
#include "connectors/postgresql/RedShiftProtocol.h"
#include "connectors/registry/AllConnectors.h"
#include "platform/zyndata/Constants.h"

#include <gtest/gtest.h>

namespace {

// Each test takes one class from the table of AllConnectorKinds, builds a connection through its
// factory and compares the callbacks with the family's own functions by address. A callback of
// another family would be of the same type and compile just as well, so the address is what tells
// them apart. Nothing connects: the factory gets only a server name, and the dialect choice is
// asked with a made-up version.
TEST(FamilyRegistration, GreenplumRegistersItsOwnCallbacks) {
    // The table stays in a named local for the whole test, so a reference that Get hands out into
    // it remains valid.
    const ConnectorKindTable kinds = AllConnectorKinds();
    const ConnectorKind& kind = kinds.Get(GreenplumConstants::valueClassAttr);
    RefCntPtr<DataConnection> connection = kind.factory({
        {u"server", u"gp.example"}
    });
    // The cast yields null if the factory built a connection of some other class.
    EXPECT_NE(dynamic_cast<GreenplumConnection*>(connection.get()), nullptr);
    // Dialects are singletons, so comparing pointers is enough to identify the one selected.
    EXPECT_EQ(kind.versionSelector(VersionNumber(8, 2, 15)), GreenplumDialect::Singleton());
    // This class registers no driver selector, and the test pins that the slot stays empty.
    EXPECT_EQ(kind.driverSelector, nullptr);
    EXPECT_EQ(kind.normaliser, &GreenplumProtocolNormalizeAttributes);
    EXPECT_EQ(kind.bitness, &GreenplumDriverResolver::GetDriverBitness);
    EXPECT_EQ(kind.driverEnumerator, &EnumerateGreenplumDrivers);
    EXPECT_EQ(kind.keychainExtractor, &GreenplumKeychainAttributeExtractor);
    // Only the presence of the creator is checked here, not which function it is.
    EXPECT_NE(kind.protocol, nullptr);
}

TEST(FamilyRegistration, RedshiftRegistersItsOwnCallbacks) {
    const ConnectorKindTable kinds = AllConnectorKinds();
    const ConnectorKind& kind = kinds.Get(RedShiftConstants::valueClassAttr);
    RefCntPtr<DataConnection> connection = kind.factory({
        {u"server", u"rs.example"}
    });
    EXPECT_NE(dynamic_cast<RedShiftConnection*>(connection.get()), nullptr);
    // Version 9.9.0 checks that a high version number still leads to the one Redshift dialect.
    EXPECT_EQ(kind.versionSelector(VersionNumber(9, 9, 0)), RedShiftDialect::Singleton());
    EXPECT_EQ(kind.normaliser, &RedShiftProtocol::NormalizeConnectionInfo);
    EXPECT_EQ(kind.matcher, &RedShiftProtocol::MatchesConnectionAttr);
    EXPECT_EQ(kind.keychainExtractor, &RedShiftConnection::ExtractKeychainAttributes);
    // Unlike the other three classes, Redshift registers no driver enumerator.
    EXPECT_EQ(kind.driverEnumerator, nullptr);
    EXPECT_NE(kind.protocol, nullptr);
    EXPECT_NE(kind.bitness, nullptr);
}

TEST(FamilyRegistration, ParAccelRegistersItsOwnCallbacks) {
    const ConnectorKindTable kinds = AllConnectorKinds();
    const ConnectorKind& kind = kinds.Get(ParAccelConstants::valueClassAttr);
    RefCntPtr<DataConnection> connection = kind.factory({
        {u"server", u"pa.example"}
    });
    EXPECT_NE(dynamic_cast<ParAccelConnection*>(connection.get()), nullptr);
    // A version above 4.0 still gets the 4.0 dialect.
    EXPECT_EQ(kind.versionSelector(VersionNumber(4, 1, 0)), ParAccel40Dialect::Singleton());
    EXPECT_EQ(kind.normaliser, &NormalizeParAccelAttributes);
    EXPECT_EQ(kind.bitness, &GetParAccelDriverBitness);
    EXPECT_EQ(kind.driverEnumerator, &EnumerateParAccelDrivers);
    EXPECT_EQ(kind.keychainExtractor, &ExtractParAccelKeychainAttributes);
}

TEST(FamilyRegistration, AsterNClusterRegistersItsOwnCallbacks) {
    const ConnectorKindTable kinds = AllConnectorKinds();
    const ConnectorKind& kind = kinds.Get(AsterNClusterConstants::valueClassAttr);
    RefCntPtr<DataConnection> connection = kind.factory({
        {u"server", u"as.example"}
    });
    EXPECT_NE(dynamic_cast<AsterNClusterConnection*>(connection.get()), nullptr);
    // Likewise 5.0.0 gets the 4.6 dialect, so a newer server is not left without one.
    EXPECT_EQ(kind.versionSelector(VersionNumber(5, 0, 0)), AsterNCluster46Dialect::Singleton());
    EXPECT_EQ(kind.normaliser, &NormalizeAsterNClusterAttributes);
    EXPECT_EQ(kind.bitness, &GetAsterNClusterDriverBitness);
    EXPECT_EQ(kind.driverEnumerator, &EnumerateAsterNClusterDrivers);
    EXPECT_EQ(kind.keychainExtractor, &ExtractAsterNClusterKeychainAttributes);
}

} // namespace
