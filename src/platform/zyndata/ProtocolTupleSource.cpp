/*
 * Checks the index before handing out a column description, so an out-of-range column raises a
 * logic exception.
 */
#include "platform/zyndata/ProtocolTupleSource.h"

#include "platform/zyncore/VeltaraException.h"

const MetadataRecord& ProtocolTupleSource::GetColumnMetadata(std::size_t column) const {
    if (column >= m_columns.size())
        ThrowLogicException(u"ProtocolTupleSource.cpp", __LINE__, u"column < GetColumnCount()");
    return m_columns[column];
}
