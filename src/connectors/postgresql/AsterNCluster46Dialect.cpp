/*
 * Builds the CREATE TABLE and INSERT text for 4.6 servers, on top of what AsterNClusterDialect
 * supplies. Construction hands a trimmed copy of the base properties record to the base
 * constructor and only then initialises the dialect. Both insert methods end in FormatBulkInsert,
 * which renders the values with the formatter inherited from the base class. The one piece of
 * shared state is the properties record, created on first use under the dialects' common lock.
 */
#include "connectors/postgresql/AsterNCluster46Dialect.h"

#include "connectors/postgresql/AsterNClusterFunctionTable.h"
#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Singleton.h"

namespace {

constexpr const char16_t* kSource = u"modules/connectors/zynmixinspro/main/db/AsterNClusterDialect";

// OLE DB remote types of the columns a FACT table may be distributed by.
constexpr long kHashableRemoteTypes[] = {2, 3, 11, 16, 18, 19, 20, 21, 129, 130, 131};

// Compares exact codes: 3 is accepted, while 5 or 135 is not, so a column of such a type never
// becomes the distribution key.
bool IsHashable(long remoteType) {
    for (long type : kHashableRemoteTypes)
        if (type == remoteType)
            return true;
    return false;
}

} // namespace

AsterNCluster46Dialect::AsterNCluster46Dialect() : AsterNClusterDialect(DialectPropertiesSingleton()) {
    // Runs here and not in the base constructor, because virtual calls made while the base is
    // being built would not reach the overrides of this class.
    InitDialect();
}

AsterNCluster46Dialect* AsterNCluster46Dialect::Singleton() {
    return ::Singleton<AsterNCluster46Dialect>::Instance();
}

const GenericODBC::DialectProperties& AsterNCluster46Dialect::DialectPropertiesSingleton() {
    // The initialiser calls the base accessor, which enters the same critical section again on
    // this thread, so the lock has to be re-entrant.
    AutoSynchronize lock(BaseDialect::sm_critsec, 14, u"AsterNCluster46Dialect",
                         u"DialectPropertiesSingleton");
    static const GenericODBC::DialectProperties* record = [] {
        auto* p = new GenericODBC::DialectProperties();
        *p = AsterNClusterDialect::DialectPropertiesSingleton();
        // Works on the copy, so the record of the older dialect keeps its codes. Of the eleven
        // base codes, 2401, 2450, 2457, 2464, 2482 and 2487 remain.
        for (int code : {2447, 2429, 2497, 2449, 2448})
            p->set12.erase(code);
        return p;
    }();
    return *record;
}

void AsterNCluster46Dialect::DefineIndependentFunctions() {
    AsterNClusterDialect::DefineIndependentFunctions();
    AddFunctionTableEntries(*this, GetAsterNCluster46Functions());
}

SQLDialect::Statements AsterNCluster46Dialect::FormatInsert(const char16_t* table,
                                                            const MetadataRecordList& columns,
                                                            const Rows& rows) const {
    // The length limit has no effect, since the override below ignores that parameter.
    return FormatBulkInsert(table, columns, rows, 32768);
}

SQLDialect::Statements AsterNCluster46Dialect::FormatCreateTable(const QualifiedName& table, bool temporary,
                                                                 bool,
                                                                 const MetadataRecordList& columns) const {
    TString definitions;
    // Stays empty until the first hashable column, and later ones do not replace it. With remote
    // types 5, 3 and 129 the second column becomes the key; with 5 alone the table is created as
    // DIMENSION.
    TString hash;
    for (const MetadataRecord& column : columns) {
        const TString definition = FormatColumnDefinition(column);
        if (!definition.empty()) {
            if (!definitions.empty())
                definitions += u",\n\t";
            definitions += definition;
        }
        // Chosen by the type the column arrives with, before its definition writes strings as DBTYPE_STR.
        if (hash.empty() && IsHashable(column.GetRemoteType()))
            hash = QuoteIdentifier(column.GetRemoteName());
    }
    const TString prefix = temporary ? u"TEMPORARY " : u"";
    if (!hash.empty())
        return {TString::Format(u"CREATE %sFACT TABLE %s (\n\t%s\n\t) DISTRIBUTE BY HASH (%s)", prefix,
                                QuoteIdentifier(table), definitions, hash)};
    return {TString::Format(u"CREATE %sDIMENSION TABLE %s (\n\t%s\n\t)", prefix, QuoteIdentifier(table),
                            definitions)};
}

SQLDialect::Statements AsterNCluster46Dialect::FormatBulkInsert(const char16_t* table,
                                                                const MetadataRecordList& columns,
                                                                const Rows& rows, std::size_t) const {
    // VALUES needs at least one row, so an empty batch is refused before any text is built.
    if (rows.empty())
        ThrowLogicException(kSource, __LINE__, u"!tuples.empty()");
    TString rowTexts;
    for (const std::vector<DataValue>& values : rows) {
        if (values.size() != columns.size())
            ThrowLogicException(kSource, __LINE__, u"values.size() == nCols");
        TString row;
        for (std::size_t v = 0; v < values.size(); ++v) {
            if (v)
                row += u", ";
            // Each value gets its own formatter, so no result can carry over from the value before
            // it.
            std::unique_ptr<BaseDialect::DataValueFormatter> formatter = MakeDataValueFormatter();
            values[v].Accept(*formatter);
            row += formatter->GetResult();
        }
        if (!rowTexts.empty())
            rowTexts += u", ";
        rowTexts += u"(" + row + u")";
    }
    return {TString::Format(u"INSERT INTO %s (%s) VALUES %s;\n", table ? table : u"",
                            FormatColumnList(columns), rowTexts)};
}
