#pragma once
// The connection configuration of Salesforce data sources: besides tables it offers the standard
// connections of the platform's standard-connections document, builds each one's relation on the
// live connection once and keeps it, marks the listed tables that the live connection does not offer
// itself, gives a connection without an API version the default one, and asks for incremental
// extract refreshes of the data sources it creates.

#include "platform/zyncore/DOM.h"
#include "platform/zyndata/RelationalDSConnectionConfig.h"

#include <map>
#include <vector>

class SalesforceConnectionConfig : public RelationalDSConnectionConfig {
public:
    // The feature flag under which the table listing is the base's, unmarked.
    static constexpr int kPlainTableListFeatureFlag = 91;

    explicit SalesforceConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SalesforceConnectionConfig() override;

    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    int CreateDataSource(IWorkbookEditorProvider* provider) override;
    TString GetDefaultServerName() const override;
    bool ShouldEnumerateStandardConnections() const override;
    int EnumerateStandardConnections(std::vector<TString>& names) override;
    int EnumerateTables(std::vector<TableInfo>& tables) const override;
    // Built on the first request of a name and kept, also when the document does not define it.
    SQLRelationRef GetStandardConnectionSQLRelation(const TString& name) override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;

private:
    std::map<TString, SQLRelationRef> m_relations;
    std::vector<TString> m_standardConnectionNames;
    DOM m_standardConnections;
};

RefCntPtr<BaseConnectionConfig> CreateSalesforceConnectionConfig(RefCntPtr<DataSource> dataSource);
