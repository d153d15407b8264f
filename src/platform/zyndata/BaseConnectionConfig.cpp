/*
 * Seeds a connection configuration from its data source's root connection and answers a few
 * questions about it.
 */
#include "platform/zyndata/BaseConnectionConfig.h"

#include "platform/zyndata/XMLTokens.h"

BaseConnectionConfig::BaseConnectionConfig(RefCntPtr<DataSource> dataSource, int flags)
    : m_dataSource(std::move(dataSource)), m_flags(flags) {
    // Tests the member because the parameter has already been moved from; without a root
    // connection the attributes stay empty.
    if (m_dataSource && m_dataSource->HasRootConnection())
        m_attrs = m_dataSource->GetMutableRootConnection()->GetConnectionInfo();
}

BaseConnectionConfig::~BaseConnectionConfig() = default;

TString BaseConnectionConfig::SchemaName() const {
    return GetConnectionAttribute(TString(DataConnection::attrSchema));
}

TString BaseConnectionConfig::GetPropertyTruthValue(bool value) const {
    return TString(value ? XMLTokens::valueTrue : XMLTokens::valueFalse);
}

bool BaseConnectionConfig::IsConnected() const {
    // The order matters: each test guards the dereference after it.
    return m_dataSource && m_dataSource->HasRootConnection() &&
           m_dataSource->GetMutableRootConnection()->IsConnected();
}
