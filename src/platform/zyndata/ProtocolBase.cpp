/*
 * Runs queries and commands for a data source on top of one hook, RunQueryImpl, that a subclass
 * supplies. ExecuteSQLImmediate, ReadMetadata and DoExecuteQuery funnel into RunQuery, which logs
 * the text before running it; the initial SQL takes the same path through DoExecuteQuery. The
 * default inserter and table listing return null, so a subclass overrides them to offer either. Of
 * the state here only the set of temporary tables is guarded by a mutex; attributes, capabilities
 * and session id are plain members.
 */
#include "platform/zyndata/ProtocolBase.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/LogCommandObserver.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/SQLQuery.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// Atomic, so protocols constructed on different threads still get distinct ids; the first one is
// "protocol-1".
std::atomic<unsigned long long> s_nextProtocolId{1};
}

ProtocolBase::ProtocolBase(const ConnectionAttributes& attrs)
    : m_attrs(attrs), m_id(u"protocol-" + TString::number(s_nextProtocolId.fetch_add(1))) {}

ProtocolBase::~ProtocolBase() = default;

void ProtocolBase::SetCapability(int capability, bool on) {
    m_capabilities[capability] = on;
}

bool ProtocolBase::HasCapability(int capability) const {
    // A capability set to false and one that was not set both give false here; IsCapabilityDefined
    // tells them apart.
    auto it = m_capabilities.find(capability);
    return it != m_capabilities.end() && it->second;
}

bool ProtocolBase::IsCapabilityDefined(int capability) const {
    return m_capabilities.count(capability) != 0;
}

TString ProtocolBase::GetSessionID() const {
    return m_sessionId;
}

void ProtocolBase::SetSessionID(const TString& id) {
    m_sessionId = id;
}

TupleSourceRef ProtocolBase::RunQuery(const Query& query, const MetadataRecordList& columns) {
    // Logged before the run, so a command that fails has already been reported.
    LogCommand(query.GetQueryString());
    TupleSourceRef result = RunQueryImpl(query, columns);
    // Whatever RunQueryImpl returned for a command is dropped, so callers can rely on null.
    return query.IsCommand() ? TupleSourceRef() : result;
}

void ProtocolBase::ExecuteSQLImmediate(const TString& sql) {
    RunQuery(SQLQuery(sql, true), {});
}

void ProtocolBase::ReadMetadata(const TString& selectText, MetadataRecordList& columns) {
    TupleSourceRef result = RunQuery(SQLQuery(selectText, false), {});
    if (!result)
        throw DataSourceException(u"The query returned no result to describe",
                                  DataSourceExceptionType::InvalidQuery);
    // This refers to a list the result owns, so the columns are copied out before Shutdown. They
    // are appended: entries the caller already had stay in front.
    const MetadataRecordList& described = result->GetColumns();
    columns.insert(columns.end(), described.begin(), described.end());
    result->Shutdown();
}

TupleSinkRef ProtocolBase::MakeDataInserter(const QualifiedName&, const MetadataRecordList&) {
    return {};
}

TupleSourceRef ProtocolBase::EnumerateTables(const ConnectionAttributes&) {
    return {};
}

int ProtocolBase::EnumerateTables(const ConnectionAttributes& filter, std::vector<QualifiedName>& names,
                                  bool includeTemp) {
    const std::size_t before = names.size();
    // The one-argument form is virtual, so a subclass that overrides only that one also feeds this
    // list; the default's null adds no names.
    if (TupleSourceRef tables = EnumerateTables(filter)) {
        while (tables->HasMoreTuples()) {
            TupleRef row = tables->NextTuple();
            if (!row)
                break;
            QualifiedName name;
            // Special and empty parts are skipped, so a row of "", "sales", "orders" gives the
            // two-part name sales, orders, and a row with no usable part adds nothing.
            for (const DataValue& part : row->GetDataValues())
                if (!part.IsSpecial() && !part.GetString().empty())
                    name.PushValue(part.GetString());
            if (!name.IsEmpty())
                names.push_back(std::move(name));
        }
    }
    if (includeTemp)
        for (const TString& temp : GetTempTables())
            names.push_back(QualifiedName(temp));
    // Counts only what this call added: with 3 names on entry and 5 now, it returns 2.
    return static_cast<int>(names.size() - before);
}

// RunQuery logs the statement as well; logCommand adds a separate line that carries the context.
// Only a VeltaraException gets the context stacked on it, other exceptions pass through unchanged.
void ProtocolBase::DoExecuteQuery(const TString& context, const TString& sql, bool logCommand) {
    if (logCommand)
        LogMessage(1, context + u": " + sql);
    try {
        RunQuery(SQLQuery(sql, true), {});
    } catch (const VeltaraException& e) {
        StackExceptionAndRethrow(e, context);
    }
}

void ProtocolBase::EstablishInitialSQLImpl(const TString& context) {
    // The user's own SQL, run as given: the initial SQL is the feature.
    const TString sql = GetConnectionAttribute(TString(DataConnection::attrInitialSQL));
    // Trimming is only for the test: blank text counts as unset, while other text is sent
    // untrimmed. Nothing records that it ran, so a second call runs the SQL again.
    if (!sql.trimmed().empty())
        DoExecuteQuery(context, sql, true);
}

std::set<TString> ProtocolBase::GetAllowableCustomizationNames() const {
    std::set<TString> names;
    for (int capability : m_allowable)
        names.insert(DataSourceCapabilityNames::Singleton().GetName(capability));
    return names;
}

void ProtocolBase::AddTempTable(const TString& name) {
    std::lock_guard lock(m_tempMutex);
    m_tempTables.insert(name);
}

void ProtocolBase::RemoveTempTable(const TString& name) {
    std::lock_guard lock(m_tempMutex);
    m_tempTables.erase(name);
}

std::set<TString> ProtocolBase::GetTempTables() const {
    std::lock_guard lock(m_tempMutex);
    // Returns a copy made under the lock, so callers can iterate while other threads add or remove
    // tables.
    return m_tempTables;
}

void ProtocolBase::LogConnection() const {
    std::vector<TString> keys;
    keys.reserve(m_attrs.size());
    for (const auto& entry : m_attrs)
        keys.push_back(entry.first);
    // Sorted so that the same attributes log the same text whatever order the container yields
    // them in.
    std::sort(keys.begin(), keys.end());
    TString text;
    for (const TString& key : keys) {
        if (!text.empty())
            text += u';';
        text += Protocol::FormatKeyValuePair(key, m_attrs.at(key));
    }
    // Every connection text goes through the one redaction function before it is logged.
    LogMessage(u"Connecting: " + Protocol::SanitizeConnectString(text));
}

void ProtocolBase::LogCommand(const TString& command) const {
    // A session's commands go to its observers (the log's observer among them); without a session
    // they go to the log directly.
    if (SessionContext::HasSessionContext())
        SessionContext::Get().GetObservable().Notify(LogCommandObserver::CommandMsg(command));
    else
        LogMessage(1, u"Command: " + command);
}

RefCntWeakPtr<ProtocolBase> ProtocolBase::GetWeakPointer() const {
    // The weak pointer type takes a non-const object, hence the cast in this const method.
    return RefCntWeakPtr<ProtocolBase>(const_cast<ProtocolBase*>(this));
}

bool ProtocolBase::CheckConnectOnThread(const ConnectionAttributes& attrs) {
    return LookupString(attrs, TString(DataConnection::attrThreadSession)) ==
           TString(DataConnection::valueYesAttr);
}

bool ProtocolBase::Prefer32BitDrivers() {
    // Read from the environment on each call; unset, or any value other than exactly "1", gives
    // false.
    const char* seam = std::getenv("ZYN_TEST_PREFER_32BIT");
    return seam && std::strcmp(seam, "1") == 0;
}

bool ProtocolBase::MatchesConnectionAttr(const ConnectionAttributes& a, const ConnectionAttributes& b) {
    // One direction only: each non-empty value in x must be found equal in y. {server=a} is
    // covered by {server=a, user=b} but not the reverse, which is why both directions are tested
    // below. An empty value is ignored, so it does not prevent a match.
    auto covers = [](const ConnectionAttributes& x, const ConnectionAttributes& y) {
        for (const auto& [key, value] : x)
            if (!value.empty() && LookupString(y, key) != value)
                return false;
        return true;
    };
    return covers(a, b) && covers(b, a);
}
