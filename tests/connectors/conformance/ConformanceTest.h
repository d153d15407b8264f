#pragma once
// The fixture of the conformance cases: one connected ODBC protocol per test on the backend of the
// executable, and uniquely named tables dropped again even when a test fails.

#include "connectors/conformance/ConformanceBackend.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zynmixins/ODBCProtocol.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class ConformanceTest : public testing::TestWithParam<std::shared_ptr<ConformanceBackend>> {
protected:
    void SetUp() override;
    void TearDown() override;

    const ConformanceBackend& Backend() const { return *GetParam(); }
    ODBCProtocol& Protocol() { return *m_protocol; }
    ODBCConnection& Connection() { return m_protocol->GetConnection(); }
    // A new protocol connected with the text.
    static RefCntPtr<ODBCProtocol> Connect(const TString& connectString);
    // A table name unique to this test and process; dropped in TearDown.
    TString TableName(const char* stem);
    void Exec(const TString& sql);
    // All rows of a query, through the protocol's streaming tuple source.
    std::vector<std::vector<DataValue>> Query(const TString& sql);

    TString m_connectString;

private:
    RefCntPtr<ODBCProtocol> m_protocol;
    std::vector<TString> m_tables;
};

struct ConformanceBackendName {
    std::string operator()(const testing::TestParamInfo<std::shared_ptr<ConformanceBackend>>& info) const {
        return info.param->Name();
    }
};
