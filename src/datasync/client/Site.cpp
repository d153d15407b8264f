/*
 * Converts a site to and from JSON under the same two member names; parsing reads the URI first,
 * so when both are missing that one is reported.
 */
#include "datasync/client/Site.h"

namespace DataSync {
namespace {

const TString kUri = u"uri";
const TString kName = u"name";

} // namespace

JsonObject Site::ToJson() const {
    JsonObject object = JsonObject::object();
    SetJsonString(object, kUri, m_uri);
    SetJsonString(object, kName, m_name);
    return object;
}

std::shared_ptr<Site> ParseSite(const JsonObject& object) {
    TString uri = GetRequiredJsonString(object, kUri);
    TString name = GetRequiredJsonString(object, kName);
    return std::make_shared<Site>(uri, name);
}

} // namespace DataSync
