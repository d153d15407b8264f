#pragma once
// Test helper: a protocol that answers like a PostgreSQL-family server without one. Its server and
// driver versions come from the attributes "test-server-version" and "test-driver-version"; SHOW lc_collate
// answers the attribute "test-lc-collate" ("fail": a DataSourceException); a statement listed in
// "test-fail-on" (a substring) fails; every statement run is recorded.

#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/Query.h"

#include <mutex>
#include <vector>

inline constexpr const char16_t* kTestVersionAttr = u"test-server-version";
inline constexpr const char16_t* kTestDriverVersionAttr = u"test-driver-version";
inline constexpr const char16_t* kTestCollateAttr = u"test-lc-collate";
inline constexpr const char16_t* kTestFailOnAttr = u"test-fail-on";

class ScriptedFamilyProtocol : public Protocol {
public:
    explicit ScriptedFamilyProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {
        SetServerVersionString(LookupString(attrs, kTestVersionAttr));
        SetDriverVersionString(LookupString(attrs, kTestDriverVersionAttr));
    }

    static std::vector<TString> Statements() {
        std::lock_guard lock(Mutex());
        return Log();
    }
    static void ClearStatements() {
        std::lock_guard lock(Mutex());
        Log().clear();
    }

protected:
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override {
        const TString sql = query.GetQueryString();
        {
            std::lock_guard lock(Mutex());
            Log().push_back(sql);
        }
        const TString failOn = GetConnectionAttribute(kTestFailOnAttr);
        if (!failOn.empty() && sql.contains(failOn))
            throw DataSourceException(u"ERROR: scripted failure", DataSourceExceptionType::InvalidQuery);
        if (sql != u"show \"lc_collate\"")
            return query.IsCommand() ? TupleSourceRef()
                                     : MakeRefCnt<BufferedTupleSource>(columns, std::vector<TupleRef>{});
        const TString collate = GetConnectionAttribute(kTestCollateAttr);
        if (collate == u"fail")
            throw DataSourceException(u"permission denied", DataSourceExceptionType::InsufficientPermissions);
        std::vector<TupleRef> rows;
        if (!collate.empty())
            rows.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{DataValue::MakeString(collate)}));
        return MakeRefCnt<BufferedTupleSource>(columns, rows);
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<TString>& Log() {
        static std::vector<TString> log;
        return log;
    }
};

// Registers the scripted protocol for a class, so DataConnection::Connect creates it.
inline void RegisterScriptedFamilyProtocol(const TString& classAttr) {
    Protocol::RegisterProtocol(
        classAttr,
        [](const ConnectionAttributes& attrs) -> ProtocolRef {
            return MakeRefCnt<ScriptedFamilyProtocol>(attrs);
        },
        nullptr, nullptr, nullptr);
}
