#pragma once
// Records the collation a database server uses: a connection resolves the server's collation name
// through its dialect's own name-to-collation rule, logs what it was recognized as and keeps it.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/TString.h"

#include <functional>
#include <memory>

// The dialect's rule that turns a server collation name into a collation.
using ServerCollationLookup = std::function<Collation(const TString& name)>;

// Logs "Server collation "<name>" recognized as <description>" and puts a copy of the collation into
// `stored` in place of the one it held. When the look-up throws, `stored` keeps its old collation.
void LogServerCollation(const ServerCollationLookup& lookup, const TString& name,
                        std::unique_ptr<Collation>& stored);
