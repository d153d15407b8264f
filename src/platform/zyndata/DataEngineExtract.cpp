/*
 * Writes and reads the single row in which an extract describes itself. WriteInfo creates the
 * table if needed and replaces the row that was there; ReadInfo gives the row back, or none when
 * the table, the row or the known format version is absent. The insert is positional, so its bind
 * order must follow the column order of the CREATE TABLE text.
 */
#include "platform/zyndata/DataEngineExtract.h"

#include "platform/zyncore/QualifiedName.h"

namespace {

TString InfoTable() {
    return DataEngineDatabase::QuoteIdentifier(TString(DataEngineExtract::kInfoTable));
}

} // namespace

// Opens no transaction itself; a caller that needs the old row replaced atomically wraps the call
// in one.
void DataEngineExtract::WriteInfo(DataEngineDatabase& db, const Info& info) {
    // No declared type for the mark, so it keeps the storage class of the key's values.
    db.Execute(u"CREATE TABLE IF NOT EXISTS " + InfoTable() +
               u" (format_version INTEGER, uri TEXT, refresh_time TEXT, refresh_type TEXT, key_column TEXT, "
               u"high_water_mark)");
    db.Execute(u"DELETE FROM " + InfoTable());
    DataEngineStatement insert = db.Prepare(u"INSERT INTO " + InfoTable() + u" VALUES (?, ?, ?, ?, ?, ?)");
    const DataValue version = DataValue::MakeInt(info.formatVersion);
    const DataValue uri = DataValue::MakeString(info.uri);
    const DataValue time = DataValue::MakeString(info.refreshTime);
    const DataValue type = DataValue::MakeString(info.refreshType);
    const DataValue key = DataValue::MakeString(info.keyColumn);
    insert.Bind(0, version);
    insert.Bind(1, uri);
    insert.Bind(2, time);
    insert.Bind(3, type);
    insert.Bind(4, key);
    insert.Bind(5, info.highWaterMark);
    insert.Step();
}

std::optional<DataEngineExtract::Info> DataEngineExtract::ReadInfo(DataEngineDatabase& db, DataType keyType) {
    if (!db.TableExists(QualifiedName(TString(kInfoTable))))
        return std::nullopt;
    DataEngineStatement select = db.Prepare(
        u"SELECT format_version, uri, refresh_time, refresh_type, key_column, high_water_mark FROM " +
        InfoTable() + u" LIMIT 1");
    if (!select.Step())
        return std::nullopt;
    const Collation binary = GetBinaryCollation();
    Info info;
    info.formatVersion = static_cast<int>(select.GetColumnValue(0, DT_INTEGER, binary).GetInt());
    // Checked before the remaining columns are read, so a record in another format counts as no
    // record.
    if (info.formatVersion != kFormatVersion)
        return std::nullopt;
    info.uri = select.GetColumnValue(1, DT_STRING, binary).GetString();
    info.refreshTime = select.GetColumnValue(2, DT_STRING, binary).GetString();
    info.refreshType = select.GetColumnValue(3, DT_STRING, binary).GetString();
    info.keyColumn = select.GetColumnValue(4, DT_STRING, binary).GetString();
    // The column has no declared type, so the caller says how to read the stored value.
    info.highWaterMark = select.GetColumnValue(5, keyType, binary);
    return info;
}
