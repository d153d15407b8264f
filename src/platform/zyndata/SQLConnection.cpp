/*
 * Carries out SQL work over a connection's protocol: describing relations, asking for the server
 * time, explaining plans, probing temporary tables, and creating, filling, indexing and dropping
 * tables. In most methods the dialect first turns the request into statement text and the protocol
 * from GetProtocol then runs it, one statement after another. Metadata loading prepares the
 * relation before walking it with a reader, which sends one describing query per relation it can
 * name. Probes turn failures into a capability value, while table creation, inserts and drops let
 * them reach the caller. Temporary table names draw on process-wide counters shared by the
 * connections.
 */
#include "platform/zyndata/SQLConnection.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/SQLStoredProcRelation.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace {
// Atomic because connections on different threads may ask for names at the same moment; fetch_add
// hands out a different number to each request.
std::atomic<unsigned long long> s_tempCounter{1};
std::atomic<unsigned long long> s_sessionCounter{1};
// Rows gathered before a flush. One batch can still become several statements, since
// kInsertStatementLimit bounds the text length and not the number of rows.
constexpr std::size_t kInsertBatchRows = 1000;
constexpr std::size_t kInsertStatementLimit = 32768;
} // namespace

SQLConnection::SQLConnection(const ConnectionAttributes& attrs, const SQLDialect* dialect)
    : DataConnection(attrs, dialect) {}

RefCntPtr<DataConnection> SQLConnection::CloneImpl() const {
    return MakeRefCnt<SQLConnection>(*this);
}

// Yields null both when no dialect is set and when the dialect is not a SQL one, so callers either
// test the result or go through RequireDialect.
const SQLDialect* SQLConnection::GetDialect() const {
    return dynamic_cast<const SQLDialect*>(GetBaseDialect());
}

const SQLDialect& SQLConnection::RequireDialect() const {
    const SQLDialect* dialect = GetDialect();
    if (!dialect)
        ThrowUnsupported(u"SQL without a SQL dialect");
    return *dialect;
}

TString SQLConnection::FormatQuery(const SQLSubquery& query) const {
    return RequireDialect().FormatSubquery(query);
}

// Every way of failing ends in GetServerTime: no SQL dialect, no NOW function, an empty result, a
// null or non-date value, or a VeltaraException from the protocol, which is logged and goes no
// further.
DataValue SQLConnection::ComputeServerTime(const char16_t*) {
    const SQLDialect* dialect = GetDialect();
    const DialectFunction* now = dialect ? dialect->FindFunction(u"NOW", {}) : nullptr;
    if (!now)
        return GetServerTime();
    try {
        // With a null FROM the statement selects the bare expression, and -1 asks for no limit.
        const TString select = now->Format({});
        const TString text = dialect->FormatSelect(select.c_str(), nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, -1.0f, SU_ROWS);
        TupleSourceRef result = GetProtocol()->RunQuery(SQLQuery(text, false), {});
        if (result && result->HasMoreTuples()) {
            TupleRef row = result->NextTuple();
            if (row && row->GetCount() > 0 && !row->GetDataValue(0).IsSpecial() &&
                (row->GetDataValue(0).GetType() == DT_DATETIME || row->GetDataValue(0).GetType() == DT_DATE))
                return DataValue::MakeDatetime(row->GetDataValue(0).GetDatetime());
        }
    } catch (const VeltaraException& e) {
        LogMessage(3, u"SQLConnection::ComputeServerTime: " + e.CollateMessagesForLog());
    }
    return GetServerTime();
}

// Runs the dialect's explain statements in order and gathers their rows into one text. Values in a
// row are joined with a space, but the separator depends on the line having text already, so the
// values "", "a", "b" give "a b" with no leading space.
TString SQLConnection::ExplainPlan(const TString& statement) {
    const SQLDialect* dialect = &RequireDialect();
    TString plan;
    ProtocolRef protocol = GetProtocol();
    for (const TString& text : dialect->FormatExplainPlan(statement.c_str())) {
        TupleSourceRef rows = protocol->RunQuery(SQLQuery(text, false), {});
        while (rows && rows->HasMoreTuples()) {
            TupleRef row = rows->NextTuple();
            if (!row)
                break;
            TString line;
            for (const DataValue& v : row->GetDataValues())
                line += (line.empty() ? u"" : u" ") + v.GetString();
            plan += line + u"\n";
        }
    }
    return plan;
}

// Without a SQL dialect there is no known length limit, and the name comes back unchanged.
TString SQLConnection::MangleIdentifier(const TString& name) const {
    const SQLDialect* dialect = GetDialect();
    return dialect ? dialect->MangleIdentifier(name) : name;
}

void SQLConnection::EnumerateStoredProcs(const ConnectionAttributes&, std::vector<QualifiedName>&, bool) {}

void SQLConnection::EnumerateStoredProcColumns(const ConnectionAttributes&, const QualifiedName&,
                                               MetadataRecordList&) {}

void SQLConnection::LoadMetadata(MetadataRecordList& columns) {
    SQLMetadataReader reader(*this, columns);
    ReadMetadataImpl(columns, reader);
}

// PrepareRelation comes before GetRelation because an override may have to run something before
// the relation can be read. The columns land in the list the reader was constructed with; the list
// argument here is not used. A connection without a relation adds no columns.
void SQLConnection::ReadMetadataImpl(MetadataRecordList&, SQLMetadataReader& reader) {
    PrepareRelation();
    SQLRelationRef relation = GetRelation();
    if (relation)
        reader.Visit(relation.get());
}

// The FROM text must already carry the alias if the dialect needs one, since it goes into the
// query unchanged.
void SQLConnection::SQLMetadataReader::Describe(const TString& alias, const TString& fromText) {
    const SQLDialect* dialect = &m_connection.RequireDialect();
    // No rows are needed: limit 0 where the dialect can say it.
    const TString select =
        dialect->FormatSelect(u"*", fromText.c_str(), nullptr, nullptr, nullptr, nullptr, 0.0f, SU_ROWS);
    MetadataRecordList described;
    m_connection.GetProtocol()->ReadMetadata(select, described);
    // Ordinals continue from what the list already holds: into an empty list, relations of 3 and 2
    // columns get 0 to 2 and then 3 to 4. The ordinal is read before push_back, so it equals the
    // record's index.
    for (MetadataRecord& record : described) {
        record.SetParentName(QualifiedName(alias));
        QualifiedName local(alias);
        local.PushValue(record.GetRemoteName());
        record.SetLocalName(local);
        record.SetOrdinal(static_cast<int>(m_columns.size()));
        m_columns.push_back(std::move(record));
    }
}

void SQLConnection::SQLMetadataReader::VisitSQLTableRelation(const SQLTableRelation& r) {
    const SQLDialect* dialect = &m_connection.RequireDialect();
    Describe(r.GetName(), dialect->FormatRelation(r));
}

void SQLConnection::SQLMetadataReader::VisitSQLTextRelation(const SQLTextRelation& r) {
    const SQLDialect* dialect = &m_connection.RequireDialect();
    Describe(r.GetName(), dialect->FormatRelation(r));
}

void SQLConnection::SQLMetadataReader::VisitSQLSubqueryRelation(const SQLSubqueryRelation& r) {
    const SQLDialect* dialect = &m_connection.RequireDialect();
    Describe(r.GetName(), dialect->FormatRelation(r));
}

void SQLConnection::SQLMetadataReader::VisitSQLStoredProcRelation(const SQLStoredProcRelation& r) {
    // Columns are known once the procedure has a delegated relation to select from; until then the
    // visit adds nothing. They are filed under the procedure relation's own name, not the
    // delegated one's.
    if (r.GetDelegatedRelation()) {
        const SQLDialect* dialect = &m_connection.RequireDialect();
        Describe(r.GetName(), dialect->FormatRelation(*r.GetDelegatedRelation()));
    }
}

// Stops at the first failing statement and reports it as false. GetProtocol sits inside the try
// block, so failing to connect also counts as a failed probe.
bool SQLConnection::TryStatements(const std::vector<TString>& statements) {
    try {
        ProtocolRef protocol = GetProtocol();
        for (const TString& statement : statements)
            protocol->ExecuteSQLImmediate(statement);
        return true;
    } catch (const VeltaraException& e) {
        LogMessage(3, u"SQLConnection: probe failed: " + e.CollateMessagesForLog());
        return false;
    }
}

void SQLConnection::ProbeTempTable(
    int capability, const TString& base,
    const std::function<std::vector<TString>(const SQLDialect&, const QualifiedName&, const TString&)>&
        create) {
    // A customized value wins over the probe, so no statement is sent to the server in that case.
    if (IsCapabilityCustomized(capability))
        return;
    const SQLDialect* dialect = GetDialect();
    if (!dialect) {
        SetCapability(capability, false);
        return;
    }
    // Connected first: the probe's name carries the session id.
    GetProtocol();
    const QualifiedName table(GenerateTempTableName(base, false));
    const TString target = dialect->QuoteIdentifier(table);
    const bool ok = TryStatements(create(*dialect, table, target));
    SetCapability(capability, ok);
    // The drop follows a successful creation, and its own result is ignored: a table that cannot
    // be dropped does not change the capability just set.
    if (ok)
        TryStatements(dialect->FormatDropTable(target.c_str()));
}

void SQLConnection::CheckSelectIntoCapability(const std::vector<TString>& columnNames,
                                              const TString& probeFrom) {
    ProbeTempTable(CAP_SELECT_INTO, u"SelectInto",
                   [&](const SQLDialect& d, const QualifiedName&, const TString& target) {
                       return d.FormatSelectInto(u"*", columnNames, probeFrom.c_str(), nullptr, nullptr,
                                                 nullptr, nullptr, -1.0f, SU_ROWS, target.c_str());
                   });
}

void SQLConnection::CheckCreateTempTableCapability() {
    ProbeTempTable(CAP_CREATE_TEMP_TABLES, u"TempTable",
                   [](const SQLDialect& d, const QualifiedName& table, const TString&) {
                       // One integer column is enough, because the probe asks whether the table
                       // can be created and not what it can hold.
                       const MetadataRecordList columns{
                           MetadataRecord(MetadataRecord::MC_COLUMN, u"COL", 3, DT_INTEGER)};
                       return d.FormatCreateTable(table, true, false, columns);
                   });
}

// For session 7, base "TempTable" and counter 16 the local name is "#Veltara_7_TempTable_10", as
// the counter is written in hexadecimal. The IsConnected test keeps naming a table from opening a
// connection.
TString SQLConnection::GenerateTempTableName(const TString& base, bool global, const TString& schema) const {
    TString session;
    if (IsConnected())
        session = const_cast<SQLConnection*>(this)->GetProtocol()->GetSessionID();
    if (session.empty()) {
        // Drawn once per process, so connections without a session id share this number and the
        // temp counter alone keeps their names apart.
        static const unsigned long long processSession = s_sessionCounter.fetch_add(1);
        session = TString::number(processSession);
    }
    TString name = (global ? u"##Veltara_" : u"#Veltara_") + session + u"_" + base + u"_" +
                   TString::number(s_tempCounter.fetch_add(1), 16);
    // Mangled before the schema is added, so the length limit applies to the table name alone.
    if (const SQLDialect* dialect = GetDialect())
        name = dialect->MangleIdentifier(name);
    if (schema.empty())
        return name;
    return QualifiedName(schema, name).GetFullValue();
}

void SQLConnection::CreateTableImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                    bool temporary) {
    const SQLDialect* dialect = &RequireDialect();
    ProtocolRef protocol = GetProtocol();
    for (const TString& statement : dialect->FormatCreateTable(table, temporary, false, columns))
        protocol->ExecuteSQLImmediate(statement);
}

// A protocol with its own inserter takes the whole row source, and the statement path below is
// skipped. Otherwise 2500 rows go out as batches of 1000, 1000 and 500.
void SQLConnection::InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                   TupleSourceRef rows, const ConnectionAttributes&) {
    try {
        ProtocolRef protocol = GetProtocol();
        if (TupleSinkRef sink = protocol->MakeDataInserter(table, columns)) {
            sink->Pull(rows);
            return;
        }
        const SQLDialect* dialect = &RequireDialect();
        const TString target = dialect->QuoteIdentifier(table);
        SQLDialect::Rows batch;
        auto flush = [&] {
            // FormatBulkInsert throws on an empty batch. This guard covers a source without rows
            // and a row count that is an exact multiple of the batch size.
            if (batch.empty())
                return;
            for (const TString& statement :
                 dialect->FormatBulkInsert(target.c_str(), columns, batch, kInsertStatementLimit))
                protocol->ExecuteSQLImmediate(statement);
            batch.clear();
        };
        while (rows && rows->HasMoreTuples()) {
            TupleRef tuple = rows->NextTuple();
            if (!tuple)
                break;
            batch.push_back(tuple->GetDataValues());
            if (batch.size() >= kInsertBatchRows)
                flush();
        }
        flush();
    } catch (VeltaraException& e) {
        // The exception is caught by reference, so the bare throw passes on the same object with
        // the table name added.
        AddInsertDataErrorDetails(e, table);
        throw;
    }
}

void SQLConnection::IndexTableImpl(const QualifiedName& table, const MetadataRecordList& columns) {
    const SQLDialect* dialect = &RequireDialect();
    ProtocolRef protocol = GetProtocol();
    for (const MetadataRecord& column : columns) {
        // The index keeps the table's qualifiers and replaces the last part: for S.T and column C
        // it becomes S._idx_T_C, mangled to the dialect's length limit.
        QualifiedName index = table;
        index.PopValue();
        index.PushValue(
            dialect->MangleIdentifier(u"_idx_" + table.GetLeafValue() + u"_" + column.GetRemoteName()));
        protocol->ExecuteSQLImmediate(dialect->FormatCreateIndex(index, table, column));
    }
}

void SQLConnection::DropTable(const QualifiedName& table) {
    const SQLDialect* dialect = &RequireDialect();
    // Quoted here because FormatDropTable puts the table text into the statement as given.
    const TString target = dialect->QuoteIdentifier(table);
    ProtocolRef protocol = GetProtocol();
    for (const TString& statement : dialect->FormatDropTable(target.c_str()))
        protocol->ExecuteSQLImmediate(statement);
}

void SQLConnection::AddInsertDataErrorDetails(VeltaraException& failure, const QualifiedName& table) {
    failure.StackMessage(u"while inserting into " + table.GetFullValue());
}
