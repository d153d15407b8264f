/*
 * Keeps a connection's attributes, the customizations parsed from one of them, its capability
 * flags and its current protocol, where a null m_protocol means not connected. Connecting takes a
 * protocol from the ProtocolPool if there is one, and otherwise constructs and initialises one
 * directly. Queries try the pool's cache where caching is allowed and open a session only when
 * they have to run. Capability questions are answered from permitted customizations first and from
 * the flags second.
 */
#include "platform/zyndata/DataConnection.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/ConstructProtocolTask.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/Query.h"
#include "platform/zyndata/RegisterDataSources.h"

#include <chrono>
#include <exception>
#include <mutex>

Registry<DataConnection::DialogConfig> DataConnection::sDataConnectionDialogConfigs;

namespace {
// The mutex and the set are function-local statics, created on first use, so a class can be added
// during the static initialisation of another source file.
std::mutex& KnownMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<TString>& KnownClasses() {
    static std::set<TString> classes;
    return classes;
}
} // namespace

DataConnection::DataConnection(const ConnectionAttributes& attrs) : DataConnection(attrs, nullptr) {}

DataConnection::DataConnection(const ConnectionAttributes& attrs, const BaseDialect* dialect)
    : m_attrs(attrs), m_dialect(dialect) {
    ReadCustomizations();
}

// m_protocol is left out on purpose of the list: a copy starts unconnected and opens its own
// session, while the capabilities and the allowable sets carry over without being worked out
// again.
DataConnection::DataConnection(const DataConnection& other)
    : RefCntObject(), m_attrs(other.m_attrs), m_dialect(other.m_dialect),
      m_capabilities(other.m_capabilities), m_customizations(other.m_customizations),
      m_allowableSet(other.m_allowableSet), m_allowable(other.m_allowable),
      m_allowableAttributes(other.m_allowableAttributes) {}

DataConnection::~DataConnection() = default;

RefCntPtr<DataConnection> DataConnection::CloneImpl() const {
    return MakeRefCnt<DataConnection>(*this);
}

void DataConnection::ReadCustomizations() {
    m_customizations = DataConnectionCustomization::UnflattenCustomizations(
        LookupString(m_attrs, TString(attrProtocolCustomizations)));
}

// Reparses m_customizations when their attribute changes, so the map and the attribute agree. An
// open session is kept; only UpdateConnectionInfo pairs a change of attributes with a disconnect.
void DataConnection::SetConnectionAttribute(const TString& name, const TString& value) {
    m_attrs[name] = value;
    if (name == TString(attrProtocolCustomizations))
        ReadCustomizations();
}

void DataConnection::SetConnectionInfo(const ConnectionAttributes& attrs) {
    m_attrs = attrs;
    ReadCustomizations();
}

void DataConnection::UpdateConnectionInfo(const ConnectionAttributes& attrs) {
    // Equal attributes keep the open session, which spares a reconnect when a refresh passes the
    // same values again.
    if (attrs == m_attrs)
        return;
    SetConnectionInfo(attrs);
    Disconnect();
}

ProtocolRef DataConnection::Connect(bool reconnect) {
    if (m_protocol && !reconnect)
        return m_protocol;
    // Cleared before the attempt, so a connect that throws leaves the connection unconnected
    // instead of holding the old session.
    m_protocol = nullptr;
    ProtocolRef protocol = ConnectImpl(reconnect);
    m_protocol = protocol;
    return protocol;
}

ProtocolRef DataConnection::ConnectImpl(bool) {
    ProtocolRef protocol;
    // A pooled protocol is used as the pool returns it; InitSession is called here only for one
    // constructed directly. If InitSession throws, m_protocol has not been assigned yet.
    if (ProtocolPool* pool = ProtocolPool::Get()) {
        protocol = pool->GetProtocol(m_attrs);
    } else {
        const Protocol::Registration* registration =
            Protocol::FindProtocol(LookupString(m_attrs, TString(attrClass)));
        protocol = registration && registration->creator
                       ? ConstructProtocolTask::NewProtocol(registration->creator, m_attrs,
                                                            ProtocolBase::CheckConnectOnThread(m_attrs))
                       : Protocol::ConstructProtocol(m_attrs);
        protocol->InitSession();
    }
    // Later calls in the connect sequence (versions, probes) read the connection's protocol.
    m_protocol = protocol;
    return protocol;
}

void DataConnection::Disconnect() {
    m_protocol = nullptr;
}

ProtocolRef DataConnection::GetProtocol() {
    // Connects on demand, so a call can take as long as a connect and throw its errors. The
    // version getters below do not do this and give an empty text when there is no session.
    return m_protocol ? m_protocol : Connect(false);
}

TString DataConnection::GetServerVersionString() const {
    return m_protocol ? m_protocol->GetServerVersionString() : TString();
}

VersionNumber DataConnection::GetServerVersion() const {
    return VersionNumber(GetServerVersionString(), u'.', u'-');
}

TString DataConnection::GetDriverVersionString() const {
    return m_protocol ? m_protocol->GetDriverVersionString() : TString();
}

VersionNumber DataConnection::GetDriverVersion() const {
    return VersionNumber(GetDriverVersionString(), u'.', u'-');
}

void DataConnection::EnsureAllowable() const {
    if (m_allowableSet)
        return;
    // Set before the call, so that an implementation which asks for a capability while filling the
    // sets gets them as filled so far instead of recursing without end.
    m_allowableSet = true;
    const_cast<DataConnection*>(this)->SetAllowableCustomizations();
}

const std::set<int>& DataConnection::GetAllowableCustomizations() const {
    EnsureAllowable();
    return m_allowable;
}

const std::set<TString>& DataConnection::GetAllowableAttributeCustomizations() const {
    EnsureAllowable();
    return m_allowableAttributes;
}

void DataConnection::SetCapability(int capability, bool on) {
    m_capabilities[capability] = on;
}

bool DataConnection::IsCapabilityCustomized(int capability) const {
    // A customization counts only if its capability is allowable and its value is valueYesAttr or
    // valueNoAttr, in any case. Any other value is ignored, and the flag from SetCapability
    // decides.
    if (GetAllowableCustomizations().count(capability) == 0)
        return false;
    auto it = m_customizations.find(DataSourceCapabilityNames::Singleton().GetName(capability));
    return it != m_customizations.end() && (it->second.EqualsIgnoreCase(TString(valueYesAttr)) ||
                                            it->second.EqualsIgnoreCase(TString(valueNoAttr)));
}

bool DataConnection::HasCapability(int capability) const {
    if (IsCapabilityCustomized(capability))
        return m_customizations.at(DataSourceCapabilityNames::Singleton().GetName(capability))
            .EqualsIgnoreCase(TString(valueYesAttr));
    auto it = m_capabilities.find(capability);
    return it != m_capabilities.end() && it->second;
}

bool DataConnection::IsCapabilityDefined(int capability) const {
    return m_capabilities.count(capability) != 0 || IsCapabilityCustomized(capability);
}

void DataConnection::GetAllowableProtocolCustomizations(std::set<TString>& names) const {
    names = m_protocol ? m_protocol->GetAllowableCustomizationNames() : std::set<TString>();
}

void DataConnection::SetCustomization(const TString& key, const TString& value) {
    DataConnectionCustomization::SetCustomization(m_customizations, key, value);
    // The flattened map is written back to the attribute, so the change survives cloning and a
    // later ReadCustomizations. Writing to m_attrs directly avoids parsing what was just
    // flattened.
    m_attrs[TString(attrProtocolCustomizations)] =
        DataConnectionCustomization::FlattenCustomizations(m_customizations);
}

// Must be called from inside a catch handler: the bare throw picks up the exception being handled,
// and without one it ends the process. A DataSourceException is copied and given the message;
// other causes become UnableToConnect, with their own texts after the message where they have any.
void DataConnection::RethrowConnectException(const TString& message) {
    try {
        throw;
    } catch (const DataSourceException& cause) {
        DataSourceException failure(cause);
        failure.StackMessageFront(message);
        throw failure;
    } catch (const VeltaraException& cause) {
        std::vector<TString> messages{message};
        messages.insert(messages.end(), cause.GetMessages().begin(), cause.GetMessages().end());
        throw DataSourceException(std::move(messages), DataSourceExceptionType::UnableToConnect);
    } catch (const std::exception& cause) {
        throw DataSourceException(std::vector<TString>{message, TString::fromUtf8(cause.what())},
                                  DataSourceExceptionType::UnableToConnect);
    } catch (...) {
        throw DataSourceException(message, DataSourceExceptionType::UnableToConnect);
    }
}

// True means that a session was found dead and dropped. False covers both a probe that succeeded
// and having no session at all, so it does not prove that a connection is open.
bool DataConnection::CloseStaleConnection(const TString& probe) {
    if (!m_protocol)
        return false;
    try {
        m_protocol->ExecuteSQLImmediate(probe);
        return false;
    } catch (const VeltaraException& e) {
        LogMessage(3, u"DataConnection::CloseStaleConnection: closing the connection: " +
                          e.CollateMessagesForLog());
    } catch (const std::exception& e) {
        LogMessage(3, u"DataConnection::CloseStaleConnection: closing the connection: " +
                          TString::fromUtf8(e.what()));
    }
    // The id is read while the protocol is still held, since the pool needs it after this
    // connection has let go of its reference.
    const TString id = m_protocol->GetProtocolId();
    m_protocol = nullptr;
    if (ProtocolPool* pool = ProtocolPool::Get())
        pool->CloseProtocol(id);
    return true;
}

TupleSourceRef DataConnection::RunQuery(const Query& query, const MetadataRecordList& columns) {
    ProtocolPool* pool = ProtocolPool::Get();
    // Reading and storing are switched separately: with only QC_DONT_READ_CACHE set, the query
    // runs afresh and its result is still stored. Commands do neither, so each one reaches the
    // server.
    const bool readCache =
        pool && !query.IsCommand() && !(query.GetQueryCaching() & Query::QC_DONT_READ_CACHE);
    const bool storeCache =
        pool && !query.IsCommand() && !(query.GetQueryCaching() & Query::QC_DONT_STORE_IN_CACHE);
    // A hit returns before GetProtocol is called, so it needs no open session.
    if (readCache)
        if (TupleSourceRef cached =
                pool->GetCachedQuery(GetConnectionInfo(), query.GetQueryString(), columns))
            return cached;
    // The system clock gives the time of day passed on with the entry; the steady clock measures
    // the duration, unaffected by clock changes. The duration includes the connect if GetProtocol
    // has to make one.
    const auto start = std::chrono::system_clock::now();
    const auto began = std::chrono::steady_clock::now();
    TupleSourceRef result = GetProtocol()->RunQuery(query, columns);
    if (!storeCache || !result)
        return result;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The caller gets the source that the pool returns, not the result passed in.
    return pool->AddCachedQuery(GetConnectionInfo(), query.GetQueryString(), result, seconds, start);
}

DataValue DataConnection::GetServerTime() {
    return DataValue::MakeDatetime(DateTime::GetUniversalTime());
}

void DataConnection::ThrowUnsupported(const TString& operation) const {
    throw DataSourceException(operation + u" is not supported by connections of the class \"" +
                                  GetConnectionAttribute(TString(attrClass)) + u"\"",
                              DataSourceExceptionType::UnsupportedOperation);
}

void DataConnection::LoadMetadata(MetadataRecordList&) {}

std::vector<QualifiedName> DataConnection::EnumerateTables(const ConnectionAttributes& filter) {
    std::vector<QualifiedName> names;
    ProtocolRef protocol = GetProtocol();
    // A protocol that is not a ProtocolBase gives an empty list, not an error.
    if (auto* base = dynamic_cast<ProtocolBase*>(protocol.get()))
        base->EnumerateTables(filter, names, false);
    return names;
}

void DataConnection::AddKnownDataConnection(const TString& classAttr) {
    std::lock_guard lock(KnownMutex());
    KnownClasses().insert(classAttr);
}

bool DataConnection::IsKnownDataConnection(const TString& classAttr) {
    std::lock_guard lock(KnownMutex());
    return KnownClasses().count(classAttr) != 0;
}

// Consults the registration table, not the set filled by AddKnownDataConnection, so the two
// questions can have different answers for one class.
bool DataConnection::DataConnectionRegistered(const TString& classAttr) {
    return RegisterDataSources::FindConnection(classAttr) != nullptr;
}
