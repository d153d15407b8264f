/*
 * Converts the user's list of sites to and from a JSON text with a single "sites" member, keeping
 * the order of the entries.
 */
#include "datasync/client/SiteCollection.h"

#include "datasync/common/DataSyncExceptionFactory.h"

namespace DataSync {
namespace {

constexpr int kMessageNoSite = 149;
const TString kSites = u"sites";

} // namespace

TString SiteCollection::ToText() const {
    JsonObject object = JsonObject::object();
    SetJsonSiteArray(object, kSites, m_sites);
    return JsonObjectToText(object);
}

void SiteCollection::Add(const std::shared_ptr<Site>& site) {
    // Refused before the list changes, so a failed call leaves the collection as it was.
    if (!site)
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageNoSite);
    m_sites.push_back(site);
}

std::shared_ptr<SiteCollection> ParseSiteCollection(const TString& text) {
    JsonObject object;
    ParseJsonObjectOrThrow(text, object);
    auto collection = std::make_shared<SiteCollection>();
    std::vector<std::shared_ptr<Site>> records;
    // The result is not tested: if nothing is read, the collection simply stays empty.
    TryGetJsonSiteArray(object, kSites, records);
    for (const auto& record : records)
        collection->Add(record);
    return collection;
}

} // namespace DataSync
