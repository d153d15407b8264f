/*
 * Writes one data source's settings as a JSON object with a URI and a path, and reads them back;
 * the path crosses as UTF-8 text, and an absent field gives an empty string instead of an error.
 */
#include "datasync/client/DataSourceSettings.h"

namespace DataSync {
namespace {

const TString kUri = u"uri";
const TString kConnectionFilePath = u"connectionFilePath";

} // namespace

JsonObject DataSourceSettings::ToJson() const {
    JsonObject object = JsonObject::object();
    SetJsonString(object, kUri, m_uri);
    SetJsonString(object, kConnectionFilePath, TString::fromUtf8(m_connectionFilePath.native()));
    return object;
}

std::shared_ptr<DataSourceSettings> ParseDataSourceSettings(const JsonObject& object) {
    TString uri;
    TryGetJsonString(object, kUri, uri);
    TString path;
    TryGetJsonString(object, kConnectionFilePath, path);
    return std::make_shared<DataSourceSettings>(uri, std::filesystem::path(path.toStdString()));
}

} // namespace DataSync
