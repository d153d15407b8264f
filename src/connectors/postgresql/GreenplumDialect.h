#pragma once
// The SQL of Greenplum servers: the PostgreSQL 8.2 dialect (Greenplum's own server generation), with
// the server collation read from a locale name by the same rule.

#include "connectors/postgresql/PostgreSQL82Dialect.h"

class GreenplumDialect : public PostgreSQL82Dialect {
public:
    static GreenplumDialect* Singleton();
};
