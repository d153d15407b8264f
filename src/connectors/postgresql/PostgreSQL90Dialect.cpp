#include "connectors/postgresql/PostgreSQL90Dialect.h"

#include "platform/zyndata/Singleton.h"

PostgreSQL90Dialect::PostgreSQL90Dialect() {
    ApplyTraits(kTraits);
    // Replaces the split from the left only: negative token numbers count from the right.
    AddFunctionTableEntries(*this, GetPostgreSQL90Functions());
}

PostgreSQL90Dialect* PostgreSQL90Dialect::Singleton() {
    return ::Singleton<PostgreSQL90Dialect>::Instance();
}
