#pragma once
// What a connection configuration asks of the data source it creates beyond its connection: the
// attributes the extract refresh of that data source starts with.

#include "platform/zyndata/ConnectionAttributes.h"

class ConnectionConfigStates {
public:
    // Merged into the earlier ones: a later value of the same name replaces an earlier one.
    void SetExtractRefreshAttributes(const ConnectionAttributes& attrs) {
        for (const auto& [name, value] : attrs)
            m_extractRefresh[name] = value;
    }
    const ConnectionAttributes& GetExtractRefreshAttributes() const { return m_extractRefresh; }

private:
    ConnectionAttributes m_extractRefresh;
};
