#pragma once
// A site of the user, as the service lists it.

#include "datasync/client/JsonFieldHelpers.h"

#include <memory>

namespace DataSync {

class Site {
public:
    Site(const TString& uri, const TString& name) : m_uri(uri), m_name(name) {}

    const TString& GetUri() const { return m_uri; }
    const TString& GetName() const { return m_name; }
    JsonObject ToJson() const;

private:
    TString m_uri;
    TString m_name;
};

// "uri" and "name" are required strings (category 0, message 86).
std::shared_ptr<Site> ParseSite(const JsonObject& object);

} // namespace DataSync
