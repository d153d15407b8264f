#pragma once
// Presents another source's rows under other column names: each column whose key (remote alias) is a
// key of the map gets the mapped name as its remote alias. Rows pass through unchanged.

#include "platform/zyndata/DelegatedTupleSource.h"

#include <map>
#include <vector>

class RebindingTupleSource : public DelegatedTupleSource {
public:
    RebindingTupleSource(TupleSourceRef delegate, const std::map<TString, TString>& rebindings);

    TString GetColumnKey(std::size_t column) const override {
        return GetColumnMetadata(column).GetRemoteAlias();
    }
    const MetadataRecord& GetColumnMetadata(std::size_t column) const override;
    const std::vector<MetadataRecord>& GetColumns() const override { return m_columns; }

private:
    std::vector<MetadataRecord> m_columns;
};
