// The conformance suite against the throwaway MariaDB server, through MariaDB Connector/ODBC.
#include "connectors/conformance/ConformanceMariaDBBackend.h"

INSTANTIATE_TEST_SUITE_P(Conformance, ConformanceTest, testing::Values(std::make_shared<MariaDBBackend>()),
                         ConformanceBackendName());
