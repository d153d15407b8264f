/*
 * Streams the rows of a statement with a lookahead of one. HasMoreTuples reads a row into m_row
 * and sets m_checked, so asking again does not advance; NextTuple hands that row over and clears
 * the flag. When the reader runs out, Shutdown releases reader and statement.
 */
#include "platform/zynmixins/ODBCTupleSource.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"

MetadataRecordList ODBCTupleSource::ColumnsOf(const ODBCResultReader& reader) {
    MetadataRecordList columns;
    int ordinal = 0;
    for (const ODBCResultReader::Column& c : reader.Columns()) {
        MetadataRecord r(MetadataRecord::MC_COLUMN, c.name, c.sqlType, c.type);
        // Ordinals count from 0 in the order of the result.
        r.SetOrdinal(ordinal++);
        r.SetNullability(c.nullable ? MetadataRecord::NULLABLE_YES : MetadataRecord::NULLABLE_NO);
        if (c.kind == ODBCResultReader::Kind::Decimal) {
            r.SetPrecision(static_cast<int>(c.size));
            r.SetScale(c.digits);
        }
        // A size of 0 leaves the width unset.
        if (c.kind == ODBCResultReader::Kind::String && c.size > 0)
            r.SetWidth(static_cast<long>(c.size));
        columns.push_back(std::move(r));
    }
    return columns;
}

ODBCTupleSource::ODBCTupleSource(std::unique_ptr<ODBCStatement> statement, std::size_t blockBytes)
    : m_statement(std::move(statement)),
      m_reader(std::make_unique<ODBCResultReader>(*m_statement, blockBytes)) {
    SetColumns(ColumnsOf(*m_reader));
}

ODBCTupleSource::~ODBCTupleSource() {
    try {
        // An exception leaving a destructor would end the program, so it is logged instead.
        Shutdown();
    } catch (const VeltaraException& e) {
        LogMessage(3, u"ODBCTupleSource::~ODBCTupleSource : " + e.CollateMessagesForLog());
    }
}

bool ODBCTupleSource::HasMoreTuples() {
    if (!m_checked) {
        m_hasRow = m_reader && m_reader->NextRow(m_row);
        m_checked = true;
        if (!m_hasRow)
            Shutdown();
    }
    return m_hasRow;
}

TupleRef ODBCTupleSource::NextTuple() {
    if (!HasMoreTuples())
        return TupleRef();
    m_checked = false;
    TupleRef tuple = MakeRefCnt<Tuple>(std::move(m_row));
    // Brings the moved-from vector back to a known empty state before the next read.
    m_row.clear();
    return tuple;
}

void ODBCTupleSource::Shutdown() {
    // These two values make later HasMoreTuples calls return false without touching the released
    // reader, so a second Shutdown is harmless too.
    m_hasRow = false;
    m_checked = true;
    if (m_reader) {
        // The reader was built on the statement, so it goes first.
        m_reader->Close();
        m_reader.reset();
    }
    m_statement.reset();
}
