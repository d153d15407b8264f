/*
 * Provides the single dialect object that all Greenplum connections share.
 */
#include "connectors/postgresql/GreenplumDialect.h"

#include "platform/zyndata/Singleton.h"

GreenplumDialect* GreenplumDialect::Singleton() {
    return ::Singleton<GreenplumDialect>::Instance();
}
