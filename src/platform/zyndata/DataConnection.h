#pragma once
// A connection of a data source: its attributes, its dialect, the protocol it talks through (taken
// from the session's ProtocolPool or made by the class's registered creator), its tri-state
// capabilities with the user's customizations, and the connect failure it reports. Connectors derive
// from SQLConnection and override ConnectImpl and the other slots they need.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DataConnectionCustomization.h"
#include "platform/zyndata/IProtocol.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/Registry.h"
#include "platform/zynsys/RefCntObject.h"

#include <map>
#include <set>
#include <string_view>

class BaseDialect;
class Query;

class DataConnection : public RefCntObject {
public:
    // Attribute names.
    static constexpr std::u16string_view attrClass = u"class";
    static constexpr std::u16string_view attrName = u"name";
    static constexpr std::u16string_view attrServer = u"server";
    static constexpr std::u16string_view attrPort = u"port";
    static constexpr std::u16string_view attrDatabase = u"dbname";
    static constexpr std::u16string_view attrSchema = u"schema";
    static constexpr std::u16string_view attrTablename = u"tablename";
    static constexpr std::u16string_view attrUsername = u"username";
    static constexpr std::u16string_view attrPassword = u"password";
    static constexpr std::u16string_view attrAuthentication = u"authentication";
    static constexpr std::u16string_view attrAuthType = u"authentication-type";
    static constexpr std::u16string_view attrFilename = u"filename";
    static constexpr std::u16string_view attrDirectory = u"directory";
    static constexpr std::u16string_view attrDatasourceFilename = u"datasource-filename";
    static constexpr std::u16string_view attrService = u"service";
    static constexpr std::u16string_view attrNativeODBCProtocol = u"odbc-native-protocol";
    static constexpr std::u16string_view attrProtocolCustomizations = u"protocol-customizations";
    static constexpr std::u16string_view attrExpectedDriverVersion = u"expected-driver-version";
    static constexpr std::u16string_view attrMinimumDriverVersion = u"minimum-driver-version";
    static constexpr std::u16string_view attrDriverBitness = u"driver-bitness";
    static constexpr std::u16string_view attrSourceCharset = u"source-charset";
    static constexpr std::u16string_view attrSSLMode = u"sslmode";
    static constexpr std::u16string_view attrSSLCert = u"sslcert";
    static constexpr std::u16string_view attrDatabaseVariables = u"database-variables";
    static constexpr std::u16string_view attrCrewbaseAuthMode = u"server-auth-mode";
    static constexpr std::u16string_view attrConnectionType = u"connection-type";
    static constexpr std::u16string_view attrInitialSQL = u"one-time-sql";
    static constexpr std::u16string_view attrImpersonateUser = u"impersonate-user";
    static constexpr std::u16string_view attrThreadSession = u"connect-on-thread";
    static constexpr std::u16string_view attrServerUserId = u"server-user-id";
    static constexpr std::u16string_view attrServerViewerId = u"server-viewer-id";
    static constexpr std::u16string_view attrServerDSFriendlyName = u"server-ds-friendly-name";
    static constexpr std::u16string_view attrOrderByLimit = u"order-by-limit";
    static constexpr std::u16string_view attrReferencesUser = u"references-user";
    static constexpr std::u16string_view attrIsolationLevel = u"isolation-level";
    static constexpr std::u16string_view attrDataUpdateTime = u"data-update-time";
    static constexpr std::u16string_view attrNativeQuery = u"native-query";
    static constexpr std::u16string_view attrDeferConnectPromptValidation =
        u"defer-connect-prompt-validation";
    // Values.
    static constexpr std::u16string_view valueYesAttr = u"yes";
    static constexpr std::u16string_view valueNoAttr = u"no";
    static constexpr std::u16string_view valueSSLRequire = u"require";
    static constexpr std::u16string_view valueSSLPrefer = u"prefer";
    static constexpr std::u16string_view valueSSLAllow = u"allow";
    // No mode of our own: the driver's default.
    static constexpr std::u16string_view valueSSLDefault = u"";
    static constexpr std::u16string_view valueSSLVerify = u"verify-full";

    // The configuration of a connection dialog, by class.
    struct DialogConfig {
        std::map<TString, TString> options;
    };
    static Registry<DialogConfig> sDataConnectionDialogConfigs;

    explicit DataConnection(const ConnectionAttributes& attrs);
    DataConnection(const ConnectionAttributes& attrs, const BaseDialect* dialect);
    // A copy is unconnected: it shares no protocol with the original.
    DataConnection(const DataConnection& other);
    DataConnection& operator=(const DataConnection&) = delete;
    ~DataConnection() override;

    RefCntPtr<DataConnection> Clone() const { return CloneImpl(); }
    virtual RefCntPtr<DataConnection> CloneImpl() const;

    ConnectionAttributes GetConnectionInfo() const { return m_attrs; }
    TString GetConnectionAttribute(const TString& name) const { return LookupString(m_attrs, name); }
    void SetConnectionAttribute(const TString& name, const TString& value);
    void SetConnectionInfo(const ConnectionAttributes& attrs);
    // Takes the attributes over; a connection whose attributes changed is disconnected, so the next
    // connect uses them.
    void UpdateConnectionInfo(const ConnectionAttributes& attrs);

    // The protocol, connecting first when there is none (or always, with reconnect).
    ProtocolRef Connect(bool reconnect = false);
    virtual void Disconnect();
    bool IsConnected() const { return static_cast<bool>(m_protocol); }
    // The protocol, connecting when needed.
    ProtocolRef GetProtocol();

    TString GetServerName() const { return GetConnectionAttribute(TString(attrServer)); }
    virtual TString GetServerVersionString() const;
    // The server version text read with "." and "-" as separators.
    virtual VersionNumber GetServerVersion() const;
    TString GetDriverVersionString() const;
    VersionNumber GetDriverVersion() const;
    TString GetCatalogName() const { return GetConnectionAttribute(TString(attrDatabase)); }

    const BaseDialect* GetBaseDialect() const { return m_dialect; }
    void SetDialect(const BaseDialect* dialect) { m_dialect = dialect; }

    // Capabilities are tri-state: undefined (false), on, off. A customization of an allowable
    // capability ("yes"/"no") wins over what the connection set; one of another capability is ignored.
    void SetCapability(int capability, bool on);
    bool HasCapability(int capability) const;
    bool IsCapabilityDefined(int capability) const;
    bool IsCapabilityCustomized(int capability) const;
    const std::map<int, bool>& GetCapabilities() const { return m_capabilities; }

    // The capabilities (and attribute names) that customizations may change. The base allows none.
    virtual void SetAllowableCustomizations() {}
    void AddAllowableCustomization(int capability) { m_allowable.insert(capability); }
    void AddAllowableAttributeCustomization(const TString& name) { m_allowableAttributes.insert(name); }
    const std::set<int>& GetAllowableCustomizations() const;
    const std::set<TString>& GetAllowableAttributeCustomizations() const;
    // Writes the connection's capability values back into its customizations; the base writes none.
    virtual void PopulateCustomizations() {}
    // The names the connected protocol allows; empty when not connected.
    virtual void GetAllowableProtocolCustomizations(std::set<TString>& names) const;
    // The customizations, kept in attrProtocolCustomizations.
    const DataConnectionCustomization::Map& GetCustomizations() const { return m_customizations; }
    void SetCustomization(const TString& key, const TString& value);

    // Rethrows the exception being handled as the connect failure: `message` first, then the cause's
    // messages; a DataSourceException keeps its type, any other cause gives type 3 (unable to connect).
    // Only inside a catch block.
    [[noreturn]] static void RethrowConnectException(const TString& message);
    // Runs the probe on the current protocol; when it fails the protocol is closed (and dropped from
    // the pool) so that the next call reconnects. True when the protocol was closed.
    bool CloseStaleConnection(const TString& probe);

    // Runs the query through the protocol, using the session pool's result cache unless the query's
    // caching bits forbid it; null for a command.
    TupleSourceRef RunQuery(const Query& query, const MetadataRecordList& columns);
    // The current time as a date-time in UTC: the server's where a connector knows how to ask it.
    virtual DataValue GetServerTime();
    // A DataSourceException of type 5 naming the operation and the connection class.
    [[noreturn]] void ThrowUnsupported(const TString& operation) const;

    virtual void LoadMetadata(MetadataRecordList& columns);
    virtual Collation GetCollation() const { return GetUnknownCollation(); }
    // The schema the test tables live in for this class (empty: none).
    virtual TString GetTestV1TablePrefix() const { return {}; }
    std::vector<QualifiedName> EnumerateTables(const ConnectionAttributes& filter);

    static void AddKnownDataConnection(const TString& classAttr);
    static bool IsKnownDataConnection(const TString& classAttr);
    // True once RegisterConnectionImpl accepted the class.
    static bool DataConnectionRegistered(const TString& classAttr);

protected:
    // The connect itself: a matching pooled protocol, or a new one from the registered creator.
    virtual ProtocolRef ConnectImpl(bool reconnect);

private:
    void ReadCustomizations();
    void EnsureAllowable() const;

    ConnectionAttributes m_attrs;
    const BaseDialect* m_dialect = nullptr;
    ProtocolRef m_protocol;
    std::map<int, bool> m_capabilities;
    DataConnectionCustomization::Map m_customizations;
    mutable bool m_allowableSet = false;
    std::set<int> m_allowable;
    std::set<TString> m_allowableAttributes;
};
