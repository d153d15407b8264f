/*
 * Keeps data sources in a vector and looks them up by URI with one linear scan that the other
 * lookups share. The parser fills it through Add, which refuses null pointers, so the rest of the
 * code dereferences entries without checking. Sorting maps times to integers first, which gives
 * missing and infinite times a fixed place among real ones.
 */
#include "datasync/client/DataSourceCollection.h"

#include "datasync/common/DataSyncExceptionFactory.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <cstdint>
#include <limits>

namespace DataSync {
namespace {

constexpr int kMessageNoDataSource = 50;
constexpr int kCategoryNotInCollection = 7;
constexpr int kMessageDataSourceDoesNotExist = 51;

const TString kDataSources = u"datasources";

// The time point's raw 64-bit value: plus infinity is the largest and not-a-date-time the one below it,
// as the date-time library stores them, so every pair of values compares.
std::int64_t RawTimeValue(const boost::posix_time::ptime& time) {
    if (time.is_pos_infinity())
        return std::numeric_limits<std::int64_t>::max();
    if (time.is_not_a_date_time())
        return std::numeric_limits<std::int64_t>::max() - 1;
    if (time.is_neg_infinity())
        return std::numeric_limits<std::int64_t>::min();
    static const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    // Only the order matters, so any common origin would do: one second after the epoch gives
    // 1000000, one second before it -1000000.
    return (time - epoch).total_microseconds();
}

} // namespace

TString DataSourceCollection::ToText() const {
    JsonObject object = JsonObject::object();
    SetJsonDataSourceArray(object, kDataSources, m_dataSources);
    return JsonObjectToText(object);
}

void DataSourceCollection::Add(const std::shared_ptr<DataSource>& dataSource) {
    if (!dataSource)
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageNoDataSource);
    m_dataSources.push_back(dataSource);
}

// Add does not prevent equal URIs; the first in the current order wins, so sorting can change
// which one is returned.
std::shared_ptr<DataSource> DataSourceCollection::Find(const TString& uri) const {
    const auto it = std::find_if(m_dataSources.begin(), m_dataSources.end(),
                                 [&](const std::shared_ptr<DataSource>& d) { return d->GetUri() == uri; });
    return it == m_dataSources.end() ? nullptr : *it;
}

std::shared_ptr<DataSource> DataSourceCollection::GetDataSourceOrThrow(const TString& uri) const {
    std::shared_ptr<DataSource> found = Find(uri);
    if (!found)
        throw DataSyncExceptionFactory::Instance().CreateException(kCategoryNotInCollection,
                                                                   kMessageDataSourceDoesNotExist, uri);
    return found;
}

bool DataSourceCollection::Contains(const TString& uri) const {
    return Find(uri) != nullptr;
}

bool DataSourceCollection::RemoveDataSource(const TString& uri) {
    const std::shared_ptr<DataSource> found = Find(uri);
    if (!found)
        return false;
    // Compares pointers, not URIs: every slot holding this same object goes, while a different
    // object with an equal URI stays and would be found next.
    std::erase(m_dataSources, found);
    return true;
}

void DataSourceCollection::SortByNextRefreshAt() {
    std::stable_sort(m_dataSources.begin(), m_dataSources.end(),
                     [](const std::shared_ptr<DataSource>& a, const std::shared_ptr<DataSource>& b) {
                         return RawTimeValue(a->GetNextRefreshAt()) < RawTimeValue(b->GetNextRefreshAt());
                     });
}

std::shared_ptr<DataSourceCollection> ParseDataSourceCollection(const TString& text) {
    JsonObject object;
    ParseJsonObjectOrThrow(text, object);
    auto collection = std::make_shared<DataSourceCollection>();
    std::vector<std::shared_ptr<DataSource>> records;
    // A false result needs no handling: the vector stays empty and so does the collection.
    TryGetJsonDataSourceArray(object, kDataSources, records);
    // The first record that Add refuses ends the parse, and the partly filled collection is
    // dropped.
    for (const auto& record : records)
        collection->Add(record);
    return collection;
}

} // namespace DataSync
