// The conformance suite against the throwaway MariaDB server through the MySQL connector's own connect
// string: its driver choice among the MySQL driver names (MariaDB Connector/ODBC registered under them,
// with the driver versions the connector reads) and its connect-string keys and options.
#include "connectors/conformance/ConformanceMariaDBBackend.h"
#include "connectors/mysql/MySQLODBCProtocol.h"
#include "connectors/mysql/MySQLTestDrivers.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"

namespace {

class MySQLConnectorBackend : public MariaDBBackend {
public:
    std::string Name() const override { return "MySQLConnector"; }

protected:
    TString Text(const TString& host, const ServerInfo& s, const std::string& password) const override {
        // Set before the first connect: the driver manager reads the file's folder once per process.
        static const TestDrivers drivers({
            {"MySQL ODBC 5.3 Unicode Driver", MariaDBDriverLibrary(), "5.3.0" },
            {"MySQL ODBC 5.3 ANSI Driver",    MariaDBDriverLibrary(), "5.3.0" },
            {"MySQL ODBC 3.51 Driver",        MariaDBDriverLibrary(), "3.51.0"},
        });
        ConnectionAttributes attrs = {
            {TString(DataConnection::attrClass),    TString(MySQLConstants::valueClassAttr)},
            {TString(DataConnection::attrServer),   host                                   },
            {TString(DataConnection::attrPort),     TString::fromUtf8(s.port)              },
            {TString(DataConnection::attrDatabase), TString::fromUtf8(s.database)          },
            {TString(DataConnection::attrUsername), TString::fromUtf8(s.user)              },
            {TString(DataConnection::attrPassword), TString::fromUtf8(password)            },
        };
        std::vector<TString> parts;
        MySQLODBCProtocol::BuildConnectString(attrs, parts, nullptr);
        return JoinString(parts, u";");
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Conformance, ConformanceTest,
                         testing::Values(std::make_shared<MySQLConnectorBackend>()),
                         ConformanceBackendName());
