#pragma once
// The local settings of one data source in the configuration file: where its connection file lies.

#include "datasync/client/JsonFieldHelpers.h"

#include <filesystem>
#include <memory>

namespace DataSync {

class DataSourceSettings {
public:
    DataSourceSettings(const TString& uri, const std::filesystem::path& connectionFilePath)
        : m_uri(uri), m_connectionFilePath(connectionFilePath) {}

    const TString& GetUri() const { return m_uri; }
    const std::filesystem::path& GetConnectionFilePath() const { return m_connectionFilePath; }
    void SetConnectionFilePath(const std::filesystem::path& path) { m_connectionFilePath = path; }
    JsonObject ToJson() const;

private:
    TString m_uri;
    std::filesystem::path m_connectionFilePath;
};

// "uri" and "connectionFilePath" are optional strings (empty when absent).
std::shared_ptr<DataSourceSettings> ParseDataSourceSettings(const JsonObject& object);

} // namespace DataSync
