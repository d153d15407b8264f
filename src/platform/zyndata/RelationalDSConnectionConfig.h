#pragma once
// The connection configuration of a relational connector: what its connection page shows (prompts,
// switches, authentication choices), the databases, schemas, tables and standard connections it
// lists, the attribute edits of choosing a database or schema, and the texts of a table's join
// properties. Every answer here is a default a connector overrides; GetConnectionClass and
// ValueForProperty have no default.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/DSConnectionConfig.h"
#include "platform/zyndata/SQLRelation.h"

#include <vector>

class RelationalDSConnectionConfig : public DSConnectionConfig {
public:
    // Listing results.
    static constexpr int kOK = 0;
    static constexpr int kNoConnection = 1;

    // One table of a listing.
    struct TableInfo {
        QualifiedName name;
        TString caption;
        TString toolTip;
        int kind = 0;
        // False for a table the live connection does not offer itself.
        bool available = true;
        friend bool operator==(const TableInfo&, const TableInfo&) = default;
    };
    // The relation a newly chosen table gives.
    class NewTableRelation {
    public:
        explicit NewTableRelation(SQLRelationRef relation = {}) : m_relation(std::move(relation)) {}
        const SQLRelationRef& GetRelation() const { return m_relation; }

    private:
        SQLRelationRef m_relation;
    };

    RelationalDSConnectionConfig(RefCntPtr<DataSource> dataSource, int flags);
    ~RelationalDSConnectionConfig() override;

    virtual int GetAuthenticationMode() const;
    virtual std::vector<int> GetAuthenticationOptions() const;
    virtual int GetDefaultAuthenticationOption() const;
    // The default port as a number: GetDefaultPort read in base 10 (0 when it is none).
    virtual int DefaultPortNum() const;
    virtual TString GetServerPrompt() const;
    virtual TString GetDBNamePrompt() const;
    virtual TString GetServicePrompt() const;
    virtual TString GetDefaultServerName() const;
    virtual TString GetDefaultPort() const;
    virtual bool ShowServerPrompt() const { return true; }
    virtual bool ShowPortPrompt() const { return false; }
    virtual bool ShowDBNamePrompt() const { return false; }
    virtual bool ShowDBBrowseButton() const { return false; }
    virtual bool ShowServicePrompt() const { return false; }
    virtual bool ServiceNameOptional() const { return false; }
    virtual bool ShowUncommittedDataCheckbox() const { return false; }
    virtual bool ShowSSLCheckbox() const { return false; }
    virtual bool ShowImportSSLCertLabel() const { return false; }
    virtual bool SSLRequiresCertificate() const { return false; }
    virtual bool ShouldEnumerateStandardConnections() const { return HasStandardConnections(); }
    virtual bool ShouldEnumerateSchemas() const { return HasSchemas(); }
    virtual bool ShouldEnumerateTables() const { return HasTables(); }
    virtual bool AllowCustomDatabase() const { return false; }
    virtual bool AllowCustomSchema() const { return false; }
    virtual TString GetStandardConnectionPlaceholderText() const;
    // Listings fill the list and return kOK, or an error code with the list untouched.
    virtual int EnumerateStandardConnections(std::vector<TString>& names);
    // The connection's own database, when it names one.
    virtual int EnumerateDatabases(std::vector<TString>& names) const;
    // The tables the data source's live connection lists for the attributes.
    virtual int EnumerateTables(std::vector<TableInfo>& tables) const;
    virtual TString DatabaseName() const;
    // The edits of choosing a database or a schema, on the map the caller passes.
    virtual void SetDatabaseName(ConnectionAttributes& attrs, const TString& name);
    virtual void SetSchemaName(ConnectionAttributes& attrs, const TString& name);
    // The relation of a standard connection; empty when none.
    virtual SQLRelationRef GetStandardConnectionSQLRelation(const TString& name);
    // A table relation on the table, named after its leaf.
    virtual NewTableRelation BuildNewTableRelation(RefCntPtr<DataConnection> connection,
                                                   const QualifiedName& table);
    virtual bool HasPreConnectDatabase() const { return GetHasPreConnectDatabase(); }
    // The text shown for one join property of one table. The base gives the class attribute as the
    // connection-type label and the empty text for every other property.
    virtual TString ValueForProperty(const QualifiedName& table, const TString& property) const = 0;
    virtual void ClearDatabaseCache() { m_databaseCache.reset(); }

    // The same edits on the configuration's own attributes (through the virtual map forms); both drop
    // the listings below the level they change.
    void SetDatabaseName(const TString& name);
    void SetSchemaName(const TString& name);
    // The schemas of the listed tables, each once, in listing order.
    int EnumerateSchemas(std::vector<TString>& names);
};
