#pragma once
// The session with a database that a connection talks through: capabilities, the connection
// attributes it was opened with, queries and commands, metadata and inserts. ProtocolBase holds the
// common state; connectors derive from Protocol.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/TupleSink.h"
#include "platform/zyndata/TupleSource.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <set>
#include <vector>

class BaseDialect;
class Query;

class IProtocol : public RefCntObject {
public:
    ~IProtocol() override = default;

    // Tri-state: a capability nobody set is undefined and reads as false.
    virtual void SetCapability(int capability, bool on) = 0;
    virtual bool HasCapability(int capability) const = 0;
    virtual bool IsCapabilityDefined(int capability) const = 0;

    virtual const ConnectionAttributes& GetConnectionAttributes() const = 0;
    // Empty when absent.
    virtual TString GetConnectionAttribute(const TString& name) const = 0;

    // Runs once when the protocol has been opened, before any query.
    virtual void InitSession() = 0;
    // Unique in the process; the pool closes protocols by it.
    virtual TString GetProtocolId() const = 0;
    virtual TString GetSessionID() const = 0;
    virtual TString GetServerVersionString() const = 0;
    virtual TString GetDriverVersionString() const = 0;
    // The dialect the protocol writes its own statements in; null when it has none of its own.
    virtual const BaseDialect* GetBaseDialect() const = 0;

    // The rows of a query, streamed; null for a command (which returns no rows).
    virtual TupleSourceRef RunQuery(const Query& query, const MetadataRecordList& columns) = 0;
    virtual void ExecuteSQLImmediate(const TString& sql) = 0;
    // The columns a SELECT returns, without reading its rows.
    virtual void ReadMetadata(const TString& selectText, MetadataRecordList& columns) = 0;
    // Frees cached results and statements; the protocol stays usable.
    virtual void PurgeCachedData() = 0;
    // A sink that inserts rows into the table; null when the protocol has no inserter of its own.
    virtual TupleSinkRef MakeDataInserter(const QualifiedName& table, const MetadataRecordList& columns) = 0;
    // The tables the session can read, as a tuple source of (TABLE_CAT, TABLE_SCHEM, TABLE_NAME).
    virtual TupleSourceRef EnumerateTables(const ConnectionAttributes& filter) = 0;

    // Names of the capabilities that customizations may change on this protocol.
    virtual std::set<TString> GetAllowableCustomizationNames() const = 0;
};

using ProtocolRef = RefCntPtr<IProtocol>;
