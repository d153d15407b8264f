#pragma once
// The connection configuration of Splunk data sources: no databases, schemas or tables to pick, but
// the saved searches as standard connections. The tables the live connection lists are the saved
// searches; a standard connection's name is such a table's leaf, and choosing one gives a relation
// on that table built on a clone of the data source's connection. Nothing is cached here.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class SplunkConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit SplunkConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SplunkConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override { return true; }
    // Only a connected configuration lists its saved searches.
    bool ShouldEnumerateStandardConnections() const override;
    TString GetStandardConnectionPlaceholderText() const override;
    // Appends the leaf of every listed table.
    int EnumerateStandardConnections(std::vector<TString>& names) override;
    // A name that is no saved search, or a connection that does not clone into a SQL connection, is a
    // logic error.
    SQLRelationRef GetStandardConnectionSQLRelation(const TString& name) override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateSplunkConnectionConfig(RefCntPtr<DataSource> dataSource);
