/*
 * Keeps a data source's name, columns and root connection, and passes connecting and disconnecting
 * on to that connection. The root may be absent: both getters, and so Connect, then throw the
 * logic exception, while Disconnect does nothing.
 */
#include "platform/zyndata/DataSource.h"

#include "platform/zyncore/VeltaraException.h"

DataSource::DataSource(TString name, RefCntPtr<DataConnection> rootConnection)
    : m_name(std::move(name)), m_root(std::move(rootConnection)) {}

RefCntPtr<const DataConnection> DataSource::GetRootConnection() const {
    if (!m_root)
        ThrowLogicException(u"DataSource.cpp", __LINE__, u"m_root");
    return m_root;
}

RefCntPtr<DataConnection> DataSource::GetMutableRootConnection() {
    if (!m_root)
        ThrowLogicException(u"DataSource.cpp", __LINE__, u"m_root");
    return m_root;
}

void DataSource::SetRootConnection(RefCntPtr<DataConnection> connection) {
    m_root = std::move(connection);
}

bool DataSource::HasField(const TString& name) const {
    for (const Column& column : m_columns)
        if (column.name == name)
            return true;
    return false;
}

RefCntPtr<DataSource> DataSource::Clone() const {
    // The root connection is cloned and not shared, and a source without one gives a copy without
    // one. A member added to the class must also be copied here.
    auto copy = MakeRefCnt<DataSource>(m_name, m_root ? m_root->Clone() : nullptr);
    copy->m_columns = m_columns;
    copy->m_extract = m_extract;
    copy->m_modified = m_modified;
    return copy;
}

ProtocolRef DataSource::Connect() {
    return GetMutableRootConnection()->Connect(false);
}

void DataSource::Disconnect() {
    if (m_root)
        m_root->Disconnect();
}
