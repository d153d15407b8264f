#pragma once
// Test seam: a connector whose database is a SQLite file, for tests of what sits above the connectors
// (document parsing, validators, the extract refresh). Register CreateSQLiteTestConnection as a class's
// factory and CreateSQLiteTestProtocol as its protocol; the file is the connection's database attribute.

#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/Singleton.h"

// The base SQL forms, with the comparison an incremental extract query writes.
class SQLiteTestDialect : public SQLDialect {
public:
    SQLiteTestDialect() : SQLDialect(u"sqlite-test", VersionNumber(), true) {
        AddFunction2(TString(Expression::OPFN_GREATER), 0, Expression::ET_BOOL, u"(%1 > %2)",
                     Expression::ET_REAL, Expression::ET_REAL, false);
    }
};

inline RefCntPtr<DataConnection> CreateSQLiteTestConnection(const ConnectionAttributes& attrs) {
    return MakeRefCnt<SQLConnection>(attrs, Singleton<SQLiteTestDialect>::Instance());
}

// Opens the file read-only; a missing file is the data engine's connect failure.
inline ProtocolRef CreateSQLiteTestProtocol(const ConnectionAttributes& attrs) {
    const TString path = LookupString(attrs, TString(DataConnection::attrDatabase));
    return MakeRefCnt<DataEngineProtocol>(
        DataEngineDatabase::Open(path, DataEngineDatabase::OpenMode::ReadOnly), attrs);
}
