#pragma once
// The common state and behaviour of every protocol: capabilities, attributes, session and GUID
// prefix, version texts, the temporary tables it made, logging of the connection (secrets masked) and
// of commands, and the default forms of metadata reading and commands over RunQueryImpl.

#include "platform/zyndata/IProtocol.h"
#include "platform/zynsys/RefCntWeakPtr.h"

#include <map>
#include <mutex>

class ProtocolBase : public IProtocol {
public:
    explicit ProtocolBase(const ConnectionAttributes& attrs);
    ~ProtocolBase() override;

    void SetCapability(int capability, bool on) override;
    bool HasCapability(int capability) const override;
    bool IsCapabilityDefined(int capability) const override;

    const ConnectionAttributes& GetConnectionAttributes() const override { return m_attrs; }
    TString GetConnectionAttribute(const TString& name) const override { return LookupString(m_attrs, name); }

    void InitSession() override {}
    TString GetProtocolId() const override { return m_id; }
    TString GetSessionID() const override;
    void SetSessionID(const TString& id);
    const TString& GetGUIDPrefix() const { return m_guidPrefix; }
    void SetGUIDPrefix(const TString& prefix) { m_guidPrefix = prefix; }
    TString GetServerVersionString() const override { return m_serverVersion; }
    void SetServerVersionString(const TString& version) { m_serverVersion = version; }
    TString GetDriverVersionString() const override { return m_driverVersion; }
    void SetDriverVersionString(const TString& version) { m_driverVersion = version; }
    const BaseDialect* GetBaseDialect() const override { return nullptr; }

    // Logs the command, runs it; a command gives null.
    TupleSourceRef RunQuery(const Query& query, const MetadataRecordList& columns) override;
    void ExecuteSQLImmediate(const TString& sql) override;
    // Runs the SELECT and takes the columns of its result; the rows are not read.
    void ReadMetadata(const TString& selectText, MetadataRecordList& columns) override;
    void PurgeCachedData() override {}
    TupleSinkRef MakeDataInserter(const QualifiedName& table, const MetadataRecordList& columns) override;
    // None by default.
    TupleSourceRef EnumerateTables(const ConnectionAttributes& filter) override;
    // The list form: the names of EnumerateTables appended to `names` (the session's temporary tables
    // too when asked); the number of names added.
    int EnumerateTables(const ConnectionAttributes& filter, std::vector<QualifiedName>& names,
                        bool includeTemp);

    // Runs a statement for a step of the protocol (a session setting): logged with the context when
    // asked; a failure carries the context on its message stack.
    void DoExecuteQuery(const TString& context, const TString& sql, bool logCommand);
    // Runs the connection's initial SQL (attribute one-time-sql) once, when it is set.
    void EstablishInitialSQLImpl(const TString& context);

    // Capabilities that customizations may change; SetAllowableCustomizations fills the set.
    virtual void SetAllowableCustomizations() {}
    void AddAllowableCustomization(int capability) { m_allowable.insert(capability); }
    std::set<TString> GetAllowableCustomizationNames() const override;

    // Temporary tables this session created, dropped or forgotten with it.
    void AddTempTable(const TString& name);
    void RemoveTempTable(const TString& name);
    std::set<TString> GetTempTables() const;

    // "Connecting: " and the connection attributes with every secret masked.
    void LogConnection() const;
    // Posted to the session's observers as a LogCommandObserver::CommandMsg; logged directly at
    // severity 1 when the thread has no session context.
    void LogCommand(const TString& command) const;

    RefCntWeakPtr<ProtocolBase> GetWeakPointer() const;

    // Whether the creator should connect on a worker thread: the attributes ask for it.
    static bool CheckConnectOnThread(const ConnectionAttributes& attrs);
    // True when ZYN_TEST_PREFER_32BIT=1.
    static bool Prefer32BitDrivers();
    // Same connection: every attribute with a non-empty value agrees.
    static bool MatchesConnectionAttr(const ConnectionAttributes& a, const ConnectionAttributes& b);

protected:
    // The query itself; a command may return null.
    virtual TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) = 0;
    ConnectionAttributes& GetMutableConnectionAttributes() { return m_attrs; }

private:
    ConnectionAttributes m_attrs;
    std::map<int, bool> m_capabilities;
    std::set<int> m_allowable;
    TString m_id;
    TString m_sessionId;
    TString m_guidPrefix;
    TString m_serverVersion;
    TString m_driverVersion;
    mutable std::mutex m_tempMutex;
    std::set<TString> m_tempTables;
};
