/*
 * Copies the delegate's column records at construction and renames them in that copy, which then
 * answers the metadata calls while the delegate keeps its own names.
 */
#include "platform/zyndata/RebindingTupleSource.h"

#include "platform/zyncore/VeltaraException.h"

// The columns are read through GetDelegate() because the parameter has already been moved into the
// base.
RebindingTupleSource::RebindingTupleSource(TupleSourceRef delegate,
                                           const std::map<TString, TString>& rebindings)
    : DelegatedTupleSource(std::move(delegate)), m_columns(GetDelegate()->GetColumns()) {
    // Each column is looked up once, by its original alias, so a map that swaps two names works.
    for (MetadataRecord& column : m_columns) {
        const auto it = rebindings.find(column.GetRemoteAlias());
        if (it != rebindings.end())
            column.SetRemoteAlias(it->second);
    }
}

const MetadataRecord& RebindingTupleSource::GetColumnMetadata(std::size_t column) const {
    if (column >= m_columns.size())
        ThrowLogicException(u"RebindingTupleSource.cpp", __LINE__, u"column < GetColumnCount()");
    return m_columns[column];
}
