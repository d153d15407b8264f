#pragma once
// The platform's string catalogue: texts by identifier from Strings.tbl. An unknown identifier gives
// "#<id>" and is logged once at severity 3; look-ups never throw.

#include "platform/zyncore/Codes.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyncore/TString.h"

#include <vector>

TString LookupTStr(StringId id);
TFormatString LookupTFmtStr(StringId id);
bool HasCatalogueString(StringId id);
// Every identifier of the table, ascending.
std::vector<StringId> GetCatalogueStringIds();
