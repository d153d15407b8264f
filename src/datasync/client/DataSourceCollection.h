#pragma once
// The data sources of one download from the service, in the order received until sorted; the
// data-source handler's cache. Reads and writes the service's {"datasources": [...]} text.

#include "datasync/client/DataSource.h"

#include <memory>
#include <vector>

namespace DataSync {

class DataSourceCollection {
public:
    // Pretty-printed {"datasources": [...]}.
    TString ToText() const;

    // An empty pointer raises category 0, message 50.
    void Add(const std::shared_ptr<DataSource>& dataSource);
    // The first data source whose URI equals the text exactly; empty when none does.
    std::shared_ptr<DataSource> Find(const TString& uri) const;
    // As Find; none raises category 7, message 51 with the URI.
    std::shared_ptr<DataSource> GetDataSourceOrThrow(const TString& uri) const;
    bool Contains(const TString& uri) const;
    // Removes the found data source; false when there is none.
    bool RemoveDataSource(const TString& uri);
    // Stable, ascending by next refresh time; data sources without one (plus infinity) come last.
    void SortByNextRefreshAt();

    const std::vector<std::shared_ptr<DataSource>>& GetDataSources() const { return m_dataSources; }
    std::size_t Size() const { return m_dataSources.size(); }

private:
    std::vector<std::shared_ptr<DataSource>> m_dataSources;
};

// Text that is no JSON object: category 0, message 81. An absent or non-array "datasources" gives an
// empty collection; the record reader's errors propagate.
std::shared_ptr<DataSourceCollection> ParseDataSourceCollection(const TString& text);

} // namespace DataSync
