/*
 * Hands out the rows in memory first, then passes calls on to the optional second source.
 */
#include "platform/zyndata/BufferedTupleSource.h"

#include "platform/zyncore/VeltaraException.h"

#include <utility>

BufferedTupleSource::BufferedTupleSource(MetadataRecordList columns, std::vector<TupleRef> rows,
                                         TupleSourceRef rest)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_rest(std::move(rest)) {}

const MetadataRecord& BufferedTupleSource::GetColumnMetadata(std::size_t column) const {
    if (column >= m_columns.size())
        ThrowLogicException(u"BufferedTupleSource", __LINE__, u"column < GetColumnCount()");
    return m_columns[column];
}

// The second source is not asked until the buffered rows are used up.
bool BufferedTupleSource::HasMoreTuples() {
    return m_next < m_rows.size() || (m_rest && m_rest->HasMoreTuples());
}

TupleRef BufferedTupleSource::NextTuple() {
    if (m_next < m_rows.size())
        return m_rows[m_next++];
    // Without a second source, the end is a null reference.
    return m_rest ? m_rest->NextTuple() : TupleRef();
}

void BufferedTupleSource::Shutdown() {
    // Skips the unread rows without releasing them.
    m_next = m_rows.size();
    if (m_rest)
        m_rest->Shutdown();
}
