#pragma once
// A connection that speaks SQL: its relation tree, the dialect that writes its queries, the probes
// that settle SELECT INTO and temporary tables, temporary-table names, table creation and inserts,
// and the metadata reading that walks the relation.

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zyndata/SQLRelation.h"
#include "platform/zyndata/SQLRelationVisitorImpl.h"
#include "platform/zyndata/SQLSubquery.h"

#include <functional>
#include <map>
#include <vector>

class Query;

class SQLConnection : public DataConnection {
public:
    // Relation alias -> the name the data source knows it by.
    using RelationNames = std::map<TString, TString>;

    // Describes every relation of the tree through the protocol, appending one record per column
    // whose parent name is the relation's alias. Connectors derive their own readers from it.
    class SQLMetadataReader : public SQLRelationVisitorImpl {
    public:
        SQLMetadataReader(SQLConnection& connection, MetadataRecordList& columns)
            : m_connection(connection), m_columns(columns) {}
        void VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) override;
        void VisitSQLTableRelation(const SQLTableRelation& relation) override;
        void VisitSQLStoredProcRelation(const SQLStoredProcRelation& relation) override;
        void VisitSQLTextRelation(const SQLTextRelation& relation) override;

    protected:
        // Runs the describing query of one relation (a FROM text) and adds its columns.
        void Describe(const TString& alias, const TString& fromText);
        SQLConnection& GetConnection() { return m_connection; }
        MetadataRecordList& GetColumns() { return m_columns; }

    private:
        SQLConnection& m_connection;
        MetadataRecordList& m_columns;
    };

    SQLConnection(const ConnectionAttributes& attrs, const SQLDialect* dialect);
    SQLConnection(const SQLConnection& other) = default;
    RefCntPtr<DataConnection> CloneImpl() const override;

    // The dialect writing the queries: the connection's dialect when it is a SQL dialect.
    const SQLDialect* GetDialect() const;
    // The dialect, or a DataSourceException (unsupported operation) when the connection has none.
    const SQLDialect& RequireDialect() const;

    virtual SQLRelationRef GetRelation() const { return m_relation; }
    virtual void SetRelation(SQLRelationRef relation) { m_relation = std::move(relation); }
    virtual RelationNames GetRelationNames() const { return m_relationNames; }
    virtual void SetRelationNames(RelationNames names) { m_relationNames = std::move(names); }
    // Prepares a relation that must run before it can be read (a stored procedure); nothing here.
    virtual void PrepareRelation() {}

    // The logical select written in the connection's dialect.
    TString FormatQuery(const SQLSubquery& query) const;
    // The server's time: the dialect's NOW function run on the server, else the base's time.
    virtual DataValue ComputeServerTime(const char16_t* table);
    // The query plan of a statement as text, one line per result row.
    virtual TString ExplainPlan(const TString& statement);
    // The alias of the column that flags the rows of a join's side.
    virtual TString JoinFlagAlias() const { return u"Veltara_Join_Flag"; }
    virtual TString MangleIdentifier(const TString& name) const;
    // Stored procedures of the session; the platform knows none without a catalogue of its own.
    virtual void EnumerateStoredProcs(const ConnectionAttributes& attrs, std::vector<QualifiedName>& names,
                                      bool includeFunctions);
    virtual void EnumerateStoredProcColumns(const ConnectionAttributes& attrs, const QualifiedName& procedure,
                                            MetadataRecordList& columns);

    void LoadMetadata(MetadataRecordList& columns) override;
    // Walks the relation with the reader.
    void ReadMetadataImpl(MetadataRecordList& columns, SQLMetadataReader& reader);

    // Tries SELECT INTO a temporary table from the probe relation and sets CAP_SELECT_INTO by the
    // result; a customized capability is left alone.
    void CheckSelectIntoCapability(const std::vector<TString>& columnNames, const TString& probeFrom);
    // Tries to create (and drop) a temporary table and sets CAP_CREATE_TEMP_TABLES by the result.
    void CheckCreateTempTableCapability();

    // "#Veltara_" (global: "##Veltara_") + session id + "_" + base + "_" + a number unique in the
    // process, cut to the dialect's identifier length; with a schema, the schema-qualified full name.
    // The separator after the session id keeps one session's prefix from matching another's.
    TString GenerateTempTableName(const TString& base, bool global, const TString& schema = {}) const;

    virtual void CreateTableImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                 bool temporary);
    // The protocol's inserter when it has one, else batches of multi-row INSERT statements.
    virtual void InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                TupleSourceRef rows, const ConnectionAttributes& attrs);
    virtual void IndexTableImpl(const QualifiedName& table, const MetadataRecordList& columns);
    void DropTable(const QualifiedName& table);
    // Adds "while inserting into <table>" to a failure of an insert.
    static void AddInsertDataErrorDetails(VeltaraException& failure, const QualifiedName& table);

private:
    bool TryStatements(const std::vector<TString>& statements);
    // Runs the statements that make a probe table, sets the capability by the result and drops it.
    void ProbeTempTable(int capability, const TString& base,
                        const std::function<std::vector<TString>(const SQLDialect&, const QualifiedName&,
                                                                 const TString&)>& create);

    SQLRelationRef m_relation;
    RelationNames m_relationNames;
};
