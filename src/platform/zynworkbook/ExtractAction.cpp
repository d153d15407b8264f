/*
 * Refreshes the extract that a Crewbase server holds for a data source. The document is loaded
 * into the editor and passed through the validators of its connection class; its relation is then
 * queried, the rows go to a temporary database file, and that file is published. An incremental
 * refresh first downloads the current extract for its high-water mark and reads only rows with a
 * greater key. The refresh record must be written after the rows, whose greatest key it needs, and
 * before publishing, since it travels inside the file.
 */
#include "platform/zynworkbook/ExtractAction.h"

#include "platform/zyncore/AutoTempFile.h"
#include "platform/zyncore/CancelMgr.h"
#include "platform/zyncore/DOM.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataEngineExtract.h"
#include "platform/zyndata/DataEngineInserter.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/ReadAheadTupleSource.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/XMLTokens.h"
#include "platform/zynworkbook/SimpleWorkbookEditorProvider.h"

#include <optional>

namespace {

// Stands in when the caller has no authenticator: the validators of a refresh never prompt.
class NoAuthenticator : public ValidatingConnector::Authenticator {};

// Table name used when the relation has none; the same name serves the query, the new file and the
// lookup in the previous extract.
constexpr const char16_t* kDefaultTable = u"Extract";

[[noreturn]] void Fail(const TString& message, DataSourceExceptionType type) {
    throw DataSourceException(message, type);
}

// Parses the document and adds its data source to the editor. This must come before Validate,
// which may ask the editor to replace that same data source.
DataSourceRef LoadDataSource(WorkbookEditor& editor, const TString& docPath) {
    DOM dom;
    if (!dom.SetFromXMLFile(TPath(docPath)))
        throw DataSourceException(dom.GetErrors(), DataSourceExceptionType::ConfigurationError);
    const DOMElement* element = dom.FindElement(TString(XMLTokens::tagDatasource));
    if (!element)
        Fail(u"The data-source document holds no data source: " + docPath,
             DataSourceExceptionType::ConfigurationError);
    const auto provider = MakeRefCnt<SimpleWorkbookEditorProvider>(editor);
    DataSourceRef dataSource = DataSourceParser::SetFromDOMElement(provider.get(), *element, nullptr);
    editor.AddDataSource(dataSource);
    return dataSource;
}

// Runs the class's validators; null when the extract validator says to keep the extract as it is.
DataSourceRef Validate(WorkbookEditor& editor, DataSourceRef dataSource,
                       ValidatingConnector::Authenticator& authenticator) {
    // Read once, before any validator runs: the extract validator is chosen by this class even if
    // the connection validator returns a data source of another class.
    const TString cls =
        dataSource->GetRootConnection()->GetConnectionAttribute(TString(DataConnection::attrClass));
    // A class without an entry, or with an empty one, skips this step and keeps the data source as
    // loaded.
    if (const ValidatingConnector::ConnectionValidator* validator =
            ValidatingConnector::sConnectionValidators.Find(cls);
        validator && *validator) {
        ConnectionAttributes attrs = dataSource->GetRootConnection()->GetConnectionInfo();
        DataSourceRef validated = (*validator)(editor, attrs, dataSource, authenticator);
        if (!validated)
            Fail(u"The connection validator of the class \"" + cls + u"\" gave no data source.",
                 DataSourceExceptionType::ConfigurationError);
        // The editor and the local reference must change together, so later steps work on the data
        // source that the editor holds.
        editor.ReplaceDataSource(dataSource, validated);
        dataSource = validated;
    }
    if (const ValidatingConnector::ExtractValidator* validator =
            ValidatingConnector::sExtractValidators.Find(cls);
        validator && *validator) {
        // Taken again because the data source may now be the validated one, with other attributes.
        ConnectionAttributes attrs = dataSource->GetRootConnection()->GetConnectionInfo();
        switch (
            (*validator)(editor, attrs, dataSource, authenticator, dataSource->GetMutableRootConnection())) {
        // Null tells RefreshRemoteExtract to stop before any query or upload.
        case ValidatingConnector::ExtractAction::Keep:
            return nullptr;
        case ValidatingConnector::ExtractAction::Reject:
            Fail(u"The extract of the data source may not be refreshed from its connection.",
                 DataSourceExceptionType::UnsupportedOperation);
        case ValidatingConnector::ExtractAction::Refresh:
            break;
        }
    }
    return dataSource;
}

// a > b for two values of one type; a null is below everything.
bool Greater(const DataValue& a, const DataValue& b) {
    // Testing a first makes two nulls compare as not greater, so a null never replaces another
    // mark.
    if (a.IsSpecial())
        return false;
    if (b.IsSpecial())
        return true;
    // The type of a selects the getter for both values, which is why they must share one type.
    switch (a.GetType()) {
    case DT_INTEGER:
    case DT_BOOLEAN:
        return a.GetInt() > b.GetInt();
    case DT_REAL:
        return a.GetReal() > b.GetReal();
    case DT_DATE:
        return a.GetDate() > b.GetDate();
    case DT_DATETIME:
        return a.GetDatetime() > b.GetDatetime();
    default:
        // Types without a case of their own are compared as text by UTF-16 code units: "9" is
        // greater than "10".
        return a.GetString().str() > b.GetString().str();
    }
}

// The high-water mark of the extract the server holds; none when it has no extract or no mark for the key.
std::optional<DataValue> PreviousHighWaterMark(CrewbaseConnection& connection, const TString& uri,
                                               const TString& table, const TString& key) {
    AutoTempFile previous(u"zyn-extract", u"sqlite");
    if (!connection.DownloadExtract(uri, previous.GetPath()))
        return std::nullopt;
    const DataEngineDatabaseRef db =
        DataEngineDatabase::Open(previous.GetPath().ToString(), DataEngineDatabase::OpenMode::ReadOnly);
    // Stays DT_UNKNOWN when the table or the key column is missing from the previous extract.
    DataType keyType = DT_UNKNOWN;
    if (db->TableExists(QualifiedName(table))) {
        DataEngineProtocol protocol(db);
        MetadataRecordList columns;
        protocol.ReadMetadata(QualifiedName(table), columns);
        for (const MetadataRecord& column : columns)
            if (DataEngineInserter::ColumnName(column) == key)
                keyType = column.GetLocalType();
    }
    const std::optional<DataEngineExtract::Info> info = DataEngineExtract::ReadInfo(*db, keyType);
    // A mark counts only for the key it was taken from. If the extract was marked by "id" and the
    // key is now "modified", there is no usable mark and the caller refreshes in full.
    if (!info || info->keyColumn != key || info->highWaterMark.IsSpecial())
        return std::nullopt;
    return info->highWaterMark;
}

// What WriteRows reports back: the row count, checked against the server's, and the greatest key,
// from which the next mark is made.
struct WrittenExtract {
    std::int64_t rows = 0;
    DataValue maxKey;
};

// Creates the table in a new database file, copies all rows into it and tracks the greatest key on
// the way. An empty key means that no column is tracked and maxKey stays null.
WrittenExtract WriteRows(const TupleSourceRef& rows, const TPath& path, const TString& table,
                         const DataSourceRef& dataSource, const TString& key) {
    const DataEngineDatabaseRef db =
        DataEngineDatabase::Open(path.ToString(), DataEngineDatabase::OpenMode::Create);
    // A new file of our own: a crash loses nothing that is kept, so no waiting for the disk, and the
    // rollback journal stays in memory.
    db->Execute(u"PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");
    DataEngineProtocol protocol(db);
    MetadataRecordList columns = rows->GetColumns();
    int keyIndex = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TString name = DataEngineInserter::ColumnName(columns[i]);
        // A column whose type the query did not tell takes the type declared under the same name
        // in the data source. This has to happen before CreateTable and the inserter, which both
        // use these records.
        if (columns[i].GetLocalType() == DT_UNKNOWN)
            for (const DataSource::Column& declared : dataSource->GetColumns())
                if (declared.name == name && declared.type != DT_UNKNOWN)
                    columns[i].SetLocalType(declared.type);
        if (!key.isEmpty() && name == key)
            keyIndex = static_cast<int>(i);
    }
    // Checked before the table is made, so a wrong key fails before any row is copied.
    if (!key.isEmpty() && keyIndex < 0)
        Fail(u"The incremental key " + key + u" is not a column of the extract.",
             DataSourceExceptionType::UnknownColumn);
    protocol.CreateTable(QualifiedName(table), columns);
    WrittenExtract written;
    // Starting from null lets the first non-null key win. For keys null, 7, 3, 9 the mark goes
    // null, 7, 7, 9.
    written.maxKey = DataValue::MakeSpecial(DataValue::SV_NULL,
                                            keyIndex >= 0 ? columns[keyIndex].GetLocalType() : DT_UNKNOWN);
    TupleSinkRef sink = protocol.MakeDataInserter(QualifiedName(table), columns);
    while (rows->HasMoreTuples()) {
        const TupleRef tuple = rows->NextTuple();
        if (!tuple)
            break;
        sink->InsertTuple(tuple);
        if (keyIndex >= 0) {
            const DataValue& value = tuple->GetDataValue(static_cast<std::size_t>(keyIndex));
            if (Greater(value, written.maxKey))
                written.maxKey = value;
        }
        // Counts the row first, then looks for a cancellation once per kCancelCheckRows rows,
        // which keeps the check out of most rounds.
        if (++written.rows % ExtractAction::kCancelCheckRows == 0)
            CancelMgr::ThrowIfCancelled();
    }
    // Reached only when all rows went in; an exception in the loop leaves without the commit.
    sink->Commit();
    return written;
}

} // namespace

// Returns the number of rows written to the new file. For an incremental refresh these are only
// the rows above the mark, and 0 also stands for an extract kept as it is.
std::int64_t ExtractAction::RefreshRemoteExtract(CrewbaseConnection& connection, WorkbookEditor& editor,
                                                 ValidatingConnector::Authenticator* authenticator,
                                                 const TString& docPath, const TString& uri,
                                                 RefreshType type) {
    // Declared outside the try block, so it outlives the validators that may receive it by
    // reference.
    NoAuthenticator none;
    try {
        DataSourceRef dataSource =
            Validate(editor, LoadDataSource(editor, docPath), authenticator ? *authenticator : none);
        if (!dataSource) {
            LogMessage(2, u"The extract of the data source " + uri + u" is kept as it is.");
            return 0;
        }
        if (!dataSource->HasExtract())
            Fail(u"The data source " + uri + u" has no extract to refresh.",
                 DataSourceExceptionType::ConfigurationError);
        // The cast gives null for a root connection that is not an SQL one; such a source has no
        // relation to select from.
        const auto sql = DynamicPointerCast<SQLConnection>(dataSource->GetMutableRootConnection());
        if (!sql || !sql->GetRelation())
            Fail(u"The data source " + uri + u" has no relation to read its extract from.",
                 DataSourceExceptionType::UnsupportedOperation);
        const SQLRelationRef relation = sql->GetRelation();
        const TString table = relation->GetName().isEmpty() ? TString(kDefaultTable) : relation->GetName();
        const TString key = dataSource->GetExtract().incrementalKey;

        std::optional<DataValue> highWaterMark;
        // Incremental is only a request: without a key, or without a usable earlier mark, the
        // refresh runs in full. Only the missing mark is logged.
        if (type == Incremental && !key.isEmpty()) {
            highWaterMark = PreviousHighWaterMark(connection, uri, table, key);
            if (!highWaterMark)
                LogMessage(2, u"The data source " + uri +
                                  u" has no extract with a high-water mark yet: refreshing it in full.");
        }
        // From here on this flag, not the requested type, decides the filter, the recorded refresh
        // type and the new mark.
        const bool incremental = highWaterMark.has_value();

        // Last chance to stop before the connection to the data source is opened.
        CancelMgr::ThrowIfCancelled();
        dataSource->Connect();
        // Wraps the relation as a subquery and selects the declared columns by name, each under
        // its own name, so the extract's columns match those of the data source.
        SQLSubquery query(QualifiedName(table), relation);
        for (const DataSource::Column& column : dataSource->GetColumns())
            query.AddSelect(MakeRefCnt<IdentifierQueryExpression>(
                                QualifiedName(relation->GetName(), column.name), Expression::ET_UNKNOWN),
                            column.name);
        if (incremental) {
            // The key has the type of its mark, so the dialect picks the comparison of that type.
            std::vector<QueryExpressionRef> operands{
                MakeRefCnt<IdentifierQueryExpression>(
                    QualifiedName(relation->GetName(), key),
                    LiteralQueryExpression::ExprTypeFromDataType(highWaterMark->GetType())),
                MakeRefCnt<LiteralQueryExpression>(*highWaterMark)};
            // The comparison is strict: with a mark of 100, a row with key 100 is left out and one
            // with 101 is read.
            query.SetWhere(MakeRefCnt<FuncallQueryExpression>(TString(Expression::OPFN_GREATER),
                                                              std::move(operands), Expression::ET_BOOL));
        }
        SQLQuery statement(sql->FormatQuery(query), false);
        // Every row is new: nothing to read from the result cache, nothing worth keeping in it.
        statement.SetQueryCaching(Query::QC_DONT_READ_CACHE | Query::QC_DONT_STORE_IN_CACHE);
        TupleSourceRef rows = sql->RunQuery(statement, {});
        if (!rows)
            Fail(u"The extract query of " + uri + u" returned no result.",
                 DataSourceExceptionType::InvalidQuery);

        AutoTempFile extract(u"zyn-extract", u"sqlite");
        // The next rows are fetched while the last ones are written.
        rows = MakeRefCnt<ReadAheadTupleSource>(rows);
        WrittenExtract written = WriteRows(rows, extract.GetPath(), table, dataSource, key);
        // The read-ahead source is shut down and dropped once the last row is written, before the
        // file is reopened and published.
        rows->Shutdown();
        rows = nullptr;

        DataEngineExtract::Info info;
        info.uri = uri;
        info.refreshTime = DateTime::GetUniversalTime().Format(u"%Y-%m-%d %H:%M:%S");
        // Records what was done, so an incremental request that fell back is stored and published
        // as full.
        info.refreshType = TString(incremental ? DataEngineExtract::kIncremental : DataEngineExtract::kFull);
        info.keyColumn = key;
        // The mark never moves back. With an old mark of 100, new keys up to 105 give 105; no new
        // rows leave maxKey null, which is not greater, so 100 stays. A full refresh takes maxKey
        // as it is, and a null there makes the next incremental request run in full.
        info.highWaterMark =
            incremental && !Greater(written.maxKey, *highWaterMark) ? *highWaterMark : written.maxKey;
        {
            // Opened in a block of its own, so this reference to the database is gone before
            // PublishExtract takes the file.
            const DataEngineDatabaseRef db = DataEngineDatabase::Open(
                extract.GetPath().ToString(), DataEngineDatabase::OpenMode::ReadWrite);
            DataEngineExtract::WriteInfo(*db, info);
        }

        const std::int64_t received = connection.PublishExtract(uri, extract.GetPath(), info.refreshType);
        // Compares the server's count with the rows of this file alone, so an incremental upload
        // of 5 rows must be answered with 5, not with the size of the whole extract.
        if (received != written.rows)
            throw VeltaraException(TString::Format(
                u"The Crewbase server received %lld rows of the extract of %s, which holds %lld.",
                static_cast<long long>(received), uri, static_cast<long long>(written.rows)));
        LogMessage(2, TString::Format(u"The extract of %s was refreshed (%s) with %lld rows.", uri,
                                      info.refreshType, static_cast<long long>(written.rows)));
        return written.rows;
    } catch (const VeltaraCancelException& e) {
        // Callers see a cancellation as a DataSourceException of type Cancelled with the original
        // messages; other exceptions pass through unchanged.
        DataSourceException cancelled(e.GetMessages(), DataSourceExceptionType::Cancelled);
        throw cancelled;
    }
}
