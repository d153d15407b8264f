/*
 * Looks a collation name up, logs the outcome, then stores it.
 */
#include "connectors/common/LogServerCollation.h"

#include "platform/zyncore/Log.h"

void LogServerCollation(const ServerCollationLookup& lookup, const TString& name,
                        std::unique_ptr<Collation>& stored) {
    // An empty look-up throws std::bad_function_call here, before `stored` is touched.
    const Collation collation = lookup(name);
    LogMessage(u"Server collation \"" + name + u"\" recognized as " + collation.GetDescription());
    stored = std::make_unique<Collation>(collation);
}
