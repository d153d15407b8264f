/*
 * Sets up a Redshift connection, checks its driver on connect and passes relations and data on to
 * the generic SQL connection. The constructor declares the capabilities; ConnectImpl then lets the
 * base connect, rejects an unsupported driver version, and installs the dialect before checking
 * for temporary tables. The one RedShiftDialect singleton serves the constructor, the connect and
 * the registry callback, whatever the server version. SetRelation and SetRelationNames log that no
 * rewriter was found where one could have worked, then hand their input to the base.
 */
#include "connectors/postgresql/RedShiftConnection.h"

#include "connectors/common/FunctionTableEntry.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "connectors/postgresql/RedShiftDialect.h"
#include "connectors/postgresql/RedShiftDriverResolver.h"
#include "connectors/postgresql/RedShiftProtocol.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLRelationVisitorImpl.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

namespace {

constexpr CapabilitySetting kCapabilities[] = {
    {CAP_64BIT_CALCULATIONS, true },
    {20,                     true },
    {21,                     true },
    {CAP_CREATE_TEMP_TABLES, true },
    {129,                    true },
    {22,                     true },
    {27,                     false},
    {28,                     true },
    {41,                     false},
    {48,                     true },
    {49,                     true },
    {CAP_QUERY_SORT_BY,      true },
    {CAP_QUERY_SUBQUERIES,   true },
    {69,                     true },
    {74,                     true },
    {75,                     true },
    {130,                    false},
};
constexpr CapabilitySetting kLaterCapabilities[] = {
    {54,                               true },
    {50,                               false},
    {CAP_QUERY_SUBQUERY_QUERY_CONTEXT, true }
};

constexpr int kDriverTooOldMessage = 7203;
constexpr int kOrLaterText = 76;
constexpr int kInstallDriverText = 5903;

// Whether a relation tree holds custom SQL anywhere; also collects the tables it names.
class SQLRelationTestV1Filter : public SQLRelationVisitorImpl {
public:
    // Keeps the qualified table name under the relation's own name; a second relation with the
    // same name replaces the first entry.
    void VisitSQLTableRelation(const SQLTableRelation& relation) override {
        m_tables[relation.GetName()] = relation.GetTableName();
    }
    // The empty body means a stored procedure does not count as custom SQL.
    void VisitSQLStoredProcRelation(const SQLStoredProcRelation&) override {}
    // One custom SQL relation is enough to turn the answer to false, and no other visit sets it
    // back to true.
    void VisitSQLTextRelation(const SQLTextRelation&) override { m_noCustomSQL = false; }

    bool NoCustomSQL() const { return m_noCustomSQL; }

private:
    bool m_noCustomSQL = true;
    std::map<TString, QualifiedName> m_tables;
};

} // namespace

RedShiftConnection::RedShiftConnection(const ConnectionAttributes& attrs)
    : SQLConnection(attrs, RedShiftDialect::Singleton()) {
    // Writes the Redshift class name over whatever class the incoming attributes carried.
    SetConnectionAttribute(TString(DataConnection::attrClass), TString(RedShiftConstants::valueClassAttr));
    SetCapabilities(*this, kCapabilities);
    // With the flag off, neither split capability is touched here and both keep the state they
    // had. With it on, splitting is offered from the left but not from the right.
    if (FeatureFlags::Get().IsOn(kSplitFunctionFeatureFlag)) {
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_LEFT, true);
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT, false);
    }
    SetCapabilities(*this, kLaterCapabilities);
}

RedShiftConnection::~RedShiftConnection() = default;

RefCntPtr<DataConnection> RedShiftConnection::CloneImpl() const {
    // Uses the copy constructor, so the state is copied as it stands and the capability setup of
    // the attribute constructor does not run again.
    return MakeRefCnt<RedShiftConnection>(*this);
}

ProtocolRef RedShiftConnection::ConnectImpl(bool reconnect) {
    CloseStaleConnection(u"SELECT 1");
    // Declared outside the try block so that the handler can still reach it and release it.
    ProtocolRef protocol;
    try {
        protocol = DataConnection::ConnectImpl(reconnect);
        // The version is read after the base connect has returned, so a driver that is too old is
        // refused with a connection already made.
        const VersionNumber driverVersion = GetDriverVersion();
        const RedShiftDriverResolver::DriverInformation driver =
            RedShiftDriverResolver::GetDriverInformation();
        if (!RedShiftDriverResolver::IsDriverVersionSupported(driver.name, driverVersion)) {
            const TString install = LookupTStr(kInstallDriverText);
            const TString orLater = LookupTStr(kOrLaterText);
            TString text = LookupTStr(kDriverTooOldMessage);
            // An empty catalogue text skips the formatting, but the exception below is thrown all
            // the same. The arguments go in as minimum version, "or later" text, found version and
            // install hint, so a translated message has to number its markers in that order.
            if (!text.empty())
                text =
                    TFormatString(text)
                        .arg(VersionNumber(RedShiftConstants::sMinimumDriverVersion).GetNumbersAsString(u'.'))
                        .arg(orLater)
                        .arg(driverVersion.GetNumbersAsString(u'.'))
                        .arg(install)
                        .ToString();
            LogMessage(text);
            throw DataSourceException(text, DataSourceExceptionType::NoDriver);
        }
        // The capability goes on the protocol of this connect, not on the connection object.
        if (driver.amazon)
            protocol->SetCapability(RedShiftProtocol::kCapabilityAmazonDriver, true);
        LogMessage(u"Connected to RedShift version \"" + GetServerVersionString() + u"\", recognized as \"" +
                   GetServerVersion().GetAsString() + u"\"");
        // The dialect is in place before the temporary table check, so the check runs with it.
        SetDialect(RedShiftDialect::Singleton());
        CheckCreateTempTableCapability();
        return protocol;
    } catch (const VeltaraException&) {
        // Drops this reference to the protocol before the failure is passed on.
        // RethrowFamilyConnectFailure has to leave by throwing, since no value is returned after
        // it.
        protocol = ProtocolRef();
        RethrowFamilyConnectFailure(*this);
    }
}

void RedShiftConnection::GetAllowableProtocolCustomizations(std::set<TString>& names) const {
    // The assignment replaces whatever the caller had in the set, so the single-node name must be
    // inserted after it.
    names = SQLODBCProtocol::ListAllowableCustomizations();
    names.insert(DataSourceCapabilityNames::Singleton().GetName(RedShiftProtocol::kCapabilitySingleNode));
}

Collation RedShiftConnection::GetCollation() const {
    return GetBinaryCollation();
}

bool RedShiftConnection::HoldsNoCustomSQL(const SQLRelation& relation) {
    SQLRelationTestV1Filter filter;
    relation.Accept(filter);
    return filter.NoCustomSQL();
}

void RedShiftConnection::SetRelation(SQLRelationRef relation) {
    // The data layer has no metadata rewriter: a relation it could rewrite is kept as it is.
    if (relation && HoldsNoCustomSQL(*relation))
        LogMessage(TString(u"RedShiftConnection::SetRelation") + u": SQLMetadataRewriter not found.");
    SQLConnection::SetRelation(std::move(relation));
}

void RedShiftConnection::SetRelationNames(const std::map<QualifiedName, QualifiedName>& names) {
    // The layer keeps the names as texts: the parts joined by dots.
    auto text = [](const QualifiedName& name) { return JoinString(name.GetParts(), u"."); };
    RelationNames copy;
    for (const auto& [alias, name] : names)
        copy[text(alias)] = text(name);
    // Looks at the relation set earlier, so the message appears just when there is one to rewrite;
    // the names are stored either way.
    if (GetRelation())
        LogMessage(TString(u"RedShiftConnection::SetRelationNames") + u": SQLMetadataRewriter not found.");
    SQLConnection::SetRelationNames(std::move(copy));
}

void RedShiftConnection::IndexTableImpl(const QualifiedName&, const MetadataRecordList&) {}

void RedShiftConnection::InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                        TupleSourceRef rows, const ConnectionAttributes& attrs) {
    SQLConnection::InsertDataImpl(table, columns, std::move(rows), attrs);
}

const BaseDialect* RedShiftConnection::GetBaseDialect(const VersionNumber&) {
    return RedShiftDialect::Singleton();
}

ConnectionAttributes RedShiftConnection::ExtractKeychainAttributes(ConnectionAttributes& attrs) {
    // Erased before the call below, so the key can be neither in the returned attributes nor left
    // in attrs. Erasing an absent key does nothing.
    attrs.erase(TString(RedShiftConstants::attrSingleNode));
    return ValidatingConnector::ExtractUnknownKeychainAttributes(attrs);
}
