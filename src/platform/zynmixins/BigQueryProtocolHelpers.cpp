/*
 * Derives the protocol and project choices from attribute lists alone, with no state kept between
 * calls.
 */
#include "platform/zynmixins/BigQueryProtocolHelpers.h"

#include "platform/zyndata/Constants.h"

#include <map>

bool BigQueryProtocolHelpers::PreferNativeProtocol(const ConnectionAttributes& attrs) {
    return !LookupString(attrs, TString(BigQueryConstants::attrConnectionProtocol))
                .EqualsIgnoreCase(TString(BigQueryConstants::valueProtocolODBC));
}

// The catalog decides when it is set: a connection with its own catalog is not shared, even if its
// project is the public one.
bool BigQueryProtocolHelpers::IsSharedProject(const ConnectionAttributes& attrs) {
    TString project = LookupString(attrs, TString(BigQueryConstants::attrCatalog));
    if (project.isEmpty())
        project = LookupString(attrs, TString(BigQueryConstants::attrProject));
    return project == TString(BigQueryConstants::valuePublicDataProject);
}

TString BigQueryProtocolHelpers::FindOwnedProject(const ConnectionAttributes& projects) {
    // The map supplies the name order: given b with p2 and a with p1, p1 is returned.
    const std::map<TString, TString> byName(projects.begin(), projects.end());
    for (const auto& [name, catalog] : byName)
        if (!catalog.isEmpty() && catalog != TString(BigQueryConstants::valuePublicDataProject))
            return catalog;
    return {};
}
