// The metadata reading of the MySQL-family connections: enum columns, 64-bit widths, column, table and
// server collations, and custom SQL described as a subquery.
#include "connectors/mysql/MySQLBase41UnicodeDriverDialect.h"
#include "connectors/mysql/MySQLBaseConnection.h"
#include "connectors/mysql/MySQLRemoteTypes.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/RelationAliasEnumerator.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"

namespace {

// Capabilities that shape the subquery of custom SQL.
constexpr int kCapabilityLimitZero = 71;
constexpr int kCapabilityNestedLimit = 64;
// The widest precision of a signed 64-bit integer.
constexpr int kInt64Precision = 19;

// Built on first use, so it does not depend on the order in which static objects are initialised.
const VersionNumber& Version50() {
    static const VersionNumber version(5, 0, 0);
    return version;
}

// Gives the callers the MySQL quoting methods. The cast is done on a pointer so that a foreign
// dialect shows up as null and gets a clear exception.
const MySQLBase4Dialect& MySQLDialectOf(const SQLConnection& connection) {
    const auto* dialect = dynamic_cast<const MySQLBase4Dialect*>(&connection.RequireDialect());
    if (!dialect)
        throw DataSourceException(u"A MySQL connection without a MySQL dialect",
                                  DataSourceExceptionType::UnsupportedOperation);
    return *dialect;
}

bool IsColumnOfType(const MetadataRecord& record, DataType type) {
    return record.GetClass() == MetadataRecord::MC_COLUMN && record.GetLocalType() == type;
}

} // namespace

// Keeps the connection under its MySQL type beside the base reader's own. It is a reference, so
// the connection must outlive the reader.
MySQLBaseConnection::MySQLBaseMetadataReader::MySQLBaseMetadataReader(MySQLBaseConnection& connection,
                                                                      MetadataRecordList& columns)
    : SQLMetadataReader(connection, columns), m_mysql(connection) {}

// One query covers the whole database instead of one per table. It has to run before the relations
// are read, because VisitSQLTableRelation only consults the finished set.
void MySQLBaseConnection::MySQLBaseMetadataReader::FindEnumColumns() {
    const TString database = m_mysql.GetConnectionAttribute(TString(DataConnection::attrDatabase));
    const TString sql =
        TString::Format(u"SELECT `table_name`, `column_name`\nFROM `information_schema`.`columns`\n"
                        u"WHERE `data_type`='enum' AND `table_schema`=%s",
                        MySQLDialectOf(m_mysql).QuoteStringLiteral(database));
    {
        TupleSourceRef rows = m_mysql.GetProtocol()->RunQuery(SQLQuery(sql, false), {});
        while (rows && rows->HasMoreTuples()) {
            const TupleRef row = rows->NextTuple();
            if (!row || row->GetCount() < 2)
                break;
            const DataValue& table = row->GetDataValue(0);
            const DataValue& column = row->GetDataValue(1);
            // The query was run without column descriptions, so the type of each value is checked
            // before its text is used. A row that fails the check is skipped.
            if (!table.IsSpecial() && table.GetType() == DT_STRING && !column.IsSpecial() &&
                column.GetType() == DT_STRING)
                m_enumColumns.insert(QualifiedName(table.GetString(), column.GetString()));
        }
    }
    LogMessage(u"INFO: " + TString::number(static_cast<unsigned long long>(m_enumColumns.size())) +
               u" enum columns in schema");
}

// The base class goes first because it adds the records that are marked here. The set is empty
// when the server is older than 5.0, the search failed early or the database has no enum columns.
void MySQLBaseConnection::MySQLBaseMetadataReader::VisitSQLTableRelation(const SQLTableRelation& relation) {
    SQLMetadataReader::VisitSQLTableRelation(relation);
    if (m_enumColumns.empty())
        return;
    // Records are matched by the relation's name, enum columns by the real table name. For table
    // "orders" under the name "o", records with parent "o" are looked up as ("orders", column).
    const QualifiedName parent = QualifiedName::ParseUnquoted(relation.GetName());
    // The enum search is of the connection's database: its names are (table, column).
    const TString table = relation.GetTableName().GetLeafValue();
    // The list also holds columns of relations visited earlier, hence the parent test.
    for (MetadataRecord& record : GetColumns()) {
        const bool columnOrCalculation = record.GetClass() == MetadataRecord::MC_COLUMN ||
                                         record.GetClass() == MetadataRecord::MC_CALCULATION;
        if (!columnOrCalculation || record.GetLocalType() != DT_STRING || record.GetParentName() != parent)
            continue;
        const QualifiedName name(table, record.GetRemoteName());
        if (m_enumColumns.count(name) == 0)
            continue;
        LogMessage(u"INFO: column " + record.GetLocalName().GetFullValue() + u" (" + name.GetFullValue() +
                   u") is an enum");
        record.SetCastToLocalType(true);
    }
}

// Describes custom SQL by wrapping it in a subquery with a row limit, so the server need not
// deliver the full result just to reveal its columns. A failure on the way falls back to the base
// class's reading of the text.
void MySQLBaseConnection::MySQLBaseMetadataReader::VisitSQLTextRelation(const SQLTextRelation& relation) {
    try {
        auto subquery = MakeRefCnt<SQLSubquery>(
            QualifiedName::ParseUnquoted(relation.GetName()),
            MakeRefCnt<SQLTextRelation>(relation.GetName(), relation.GetSQL(), relation.GetAttributes(),
                                        relation.GetColumns()));
        // Limit 0 returns column descriptions without rows; where the capability is off, one row
        // is requested instead.
        subquery->SetLimit(m_mysql.HasCapability(kCapabilityLimitZero) ? 0 : 1);
        subquery->SetLimitUnits(m_mysql.HasCapability(kCapabilityNestedLimit) ? SU_ROWS_NESTED : SU_ROWS);
        const SQLSubqueryRelation wrapped(subquery, {}, {});
        VisitSQLSubqueryRelation(wrapped);
    } catch (...) {
        // Once off, custom SQL is read as text for the rest of the connection's life.
        m_mysql.SetCapability(kCapabilityNestedLimit, false);
        LogMessage(u"Disabling custom SQL optimization for MySQLBase.");
        SQLMetadataReader::VisitSQLTextRelation(relation);
    }
}

// Works in a fixed order: find enum columns, read the relation, correct wide integers, then fill
// in missing collations. Collations go from specific to general: first the column's own, then the
// table's, which itself falls back to the server's.
void MySQLBaseConnection::LoadMetadata(MetadataRecordList& columns) {
    MySQLBaseMetadataReader reader(*this, columns);
    // The enum search reads information_schema, which MySQL has from 5.0 on.
    if (GetServerVersion().compare(Version50()) >= 0) {
        try {
            reader.FindEnumColumns();
        } catch (...) {
            // Enum marking is an extra, so its failure is logged and the load goes on.
            LogMessage(3, u"Failed to discover enum columns when reading metadata!");
        }
    }
    ReadMetadataImpl(columns, reader);

    // An unsigned 64-bit column can need 20 digits, more than a signed 64-bit integer holds.
    // Precision 20 therefore becomes a real, while 19 stays an integer.
    for (MetadataRecord& record : columns)
        if (record.GetClass() == MetadataRecord::MC_COLUMN &&
            MySQLRemoteTypes::IsEightByteInteger(record.GetRemoteType()) && record.HasPrecision() &&
            record.GetPrecision() > kInt64Precision) {
            LogMessage(u"[Schema] Integer column bound as float (exceeds 64b precision): " +
                       record.GetRemoteName());
            record.SetLocalType(DT_REAL);
        }

    // Without a relation there are no tables to ask about, so the collation steps are skipped.
    const SQLRelationRef relation = GetRelation();
    if (!relation)
        return;
    const std::map<TString, QualifiedName> aliases = RelationAliasEnumerator::Enumerate(relation.get());
    // Table (full name) -> its name and its collation name.
    std::map<TString, std::pair<QualifiedName, TString>> tables;
    // A table joined to itself under two aliases gets one entry, so its collation is queried once.
    for (const auto& [alias, table] : aliases)
        if (!table.IsEmpty() && tables.count(table.GetFullValue()) == 0)
            tables.emplace(table.GetFullValue(),
                           std::make_pair(table, GetTableCollationName(table.GetLeafValue())));

    // Follows a record's parent name through the alias map to its table. A parent that is not an
    // alias belongs to no table here.
    auto ofTable = [&aliases](const MetadataRecord& record, const QualifiedName& table) {
        const auto it = aliases.find(record.GetParentName().GetLeafValue());
        return it != aliases.end() && it->second == table;
    };

    const TString mysqlClass(MySQLConstants::valueClassAttr);
    if (GetServerVersion().compare(MySQLConstants::sVersion41) >= 0) {
        // The dialect follows the driver version: below 5.1 the plain 4.1 dialect translates the
        // names, from 5.1 on the Unicode driver's.
        const MySQLBase41Dialect* dialect =
            GetDriverVersion().compare(MySQLConstants::sDriverVersionFamily_5_1) < 0
                ? MySQLBase41Dialect::Singleton(mysqlClass)
                : MySQLBase41UnicodeDriverDialect::Singleton(mysqlClass);
        for (const auto& [key, entry] : tables) {
            std::map<TString, TString> collations;
            try {
                collations = ReadColumnCollations(entry.first);
            } catch (const DataSourceException&) {
                // Columns of a table whose listing failed are left for the table-level loop below.
                continue;
            }
            for (MetadataRecord& record : columns) {
                // A collation that is already known is not overwritten.
                if (!IsColumnOfType(record, DT_STRING) || record.HasCollation() ||
                    !ofTable(record, entry.first))
                    continue;
                const auto it = collations.find(record.GetRemoteName());
                if (it == collations.end() || it->second.empty())
                    continue;
                LogMessage(u"Collation: " + dialect->QuoteIdentifier(record.GetRemoteName()) + u" " +
                           it->second);
                record.SetCollation(dialect->TranslateCollationName(it->second));
            }
        }
    }
    // Last resort for string columns still without a collation, and the only step for servers
    // before 4.1. A column that matches no table stays without one.
    const MySQLBase41Dialect* base41 = MySQLBase41Dialect::Singleton(mysqlClass);
    for (MetadataRecord& record : columns) {
        if (!IsColumnOfType(record, DT_STRING) || record.HasCollation())
            continue;
        for (const auto& [key, entry] : tables)
            if (ofTable(record, entry.first)) {
                record.SetCollation(base41->TranslateCollationName(entry.second));
                break;
            }
    }
}

// Returns the table's collation, or the server's when the version is below 5.0, the query fails or
// the answer is empty. A Veltara exception from the query is logged, not passed on.
TString MySQLBaseConnection::GetTableCollationName(const TString& table) {
    TString answer;
    if (GetServerVersion().compare(Version50()) >= 0) {
        try {
            const TString sql = TString::Format(
                u"SELECT table_collation FROM information_schema.tables WHERE table_name = %s",
                MySQLDialectOf(*this).QuoteStringLiteral(table));
            TupleSourceRef rows = GetProtocol()->RunQuery(SQLQuery(sql, false), {});
            while (rows && rows->HasMoreTuples()) {
                const TupleRef row = rows->NextTuple();
                if (!row || row->GetCount() < 1)
                    break;
                const DataValue& value = row->GetDataValue(0);
                answer = value.IsSpecial() ? TString() : value.GetString();
            }
        } catch (const VeltaraException& e) {
            LogMessage(3, TString::Format(u"%s: %s", TString(u"MySQLBaseConnection::GetTableCollationName"),
                                          e.GetConcatenatedMessages()));
            // Drops a value read before the failure, so that the fallback below applies.
            answer.clear();
        }
    }
    return answer.empty() ? GetServerCollationName() : answer;
}

// Maps column names to collation names. Columns without a collation, such as numbers, are listed
// with an empty name, which LoadMetadata skips. Errors are not caught here; LoadMetadata handles
// them table by table.
std::map<TString, TString> MySQLBaseConnection::ReadColumnCollations(const QualifiedName& table) {
    std::map<TString, TString> collations;
    TupleSourceRef rows = ShowFullColumns(table);
    while (rows && rows->HasMoreTuples()) {
        const TupleRef row = rows->NextTuple();
        // The collation is at position 2, so a shorter row cannot be used and ends the reading.
        if (!row || row->GetCount() < 3)
            break;
        const DataValue& collation = row->GetDataValue(2);
        collations[row->GetDataValue(0).GetString()] =
            collation.IsSpecial() ? TString() : collation.GetString();
    }
    return collations;
}
