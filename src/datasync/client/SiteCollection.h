#pragma once
// The sites of the user, as the service lists them: {"sites": [...]}.

#include "datasync/client/Site.h"

#include <memory>
#include <vector>

namespace DataSync {

class SiteCollection {
public:
    TString ToText() const;
    // An empty pointer raises category 0, message 149.
    void Add(const std::shared_ptr<Site>& site);
    const std::vector<std::shared_ptr<Site>>& GetSites() const { return m_sites; }

private:
    std::vector<std::shared_ptr<Site>> m_sites;
};

// Text that is no JSON object: category 0, message 81. An absent or non-array "sites" gives an empty
// collection.
std::shared_ptr<SiteCollection> ParseSiteCollection(const TString& text);

} // namespace DataSync
