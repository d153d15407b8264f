#pragma once
// The conformance backend of the throwaway MariaDB server: its login, DDL, snippets and the flags of
// MariaDB Connector/ODBC. The MariaDB backend connects with a connect string of its own; the MySQL
// connector's backend derives from it and writes the connector's connect string instead.

#include "connectors/conformance/ConformanceServer.h"
#include "connectors/conformance/ConformanceTest.h"
#include "platform/zynmixins/ODBCConnectString.h"

class MariaDBBackend : public ConformanceBackend {
public:
    std::string Name() const override { return "MariaDB"; }

    TString ConnectString(std::string& skipReason) const override {
        const auto server = ConformanceServer("ZYN_TEST_MARIADB_ENV", skipReason);
        return server ? Text(TString::fromUtf8(server->host), *server, server->password) : TString();
    }
    TString WrongPasswordConnectString() const override {
        std::string reason;
        const auto server = ConformanceServer("ZYN_TEST_MARIADB_ENV", reason);
        return Text(TString::fromUtf8(server->host), *server, "wrong-" + server->password);
    }
    TString UnknownHostConnectString() const override {
        std::string reason;
        const auto server = ConformanceServer("ZYN_TEST_MARIADB_ENV", reason);
        return Text(u"zyn-no-such-host.invalid", *server, server->password);
    }

    TString TypeName(Column column) const override {
        switch (column) {
        case Column::Int:
            return u"INT";
        case Column::BigInt:
            return u"BIGINT";
        case Column::Double:
            return u"DOUBLE";
        case Column::Decimal:
            return u"DECIMAL(10,2)";
        case Column::VarChar:
            return u"VARCHAR(100)";
        case Column::Text:
            return u"TEXT";
        case Column::Date:
            return u"DATE";
        case Column::Timestamp:
            return u"DATETIME";
        case Column::Bool:
            return u"BOOLEAN";
        }
        return u"TEXT";
    }
    // MariaDB's built-in sequence engine: no recursion limit.
    TString SeriesSelect(int count) const override {
        return TString::Format(u"SELECT seq AS n FROM seq_1_to_%d", count);
    }
    // BOOLEAN is TINYINT(1), which the driver reports as a small integer.
    DataType BoolColumnType() const override { return DT_INTEGER; }
    TString CreateProcedureSql(const TString& name) const override {
        return u"CREATE PROCEDURE " + name + u"(IN p_in INT) SELECT p_in + 1 AS answer";
    }
    TString DropProcedureSql(const TString& name) const override { return u"DROP PROCEDURE " + name; }
    TString SessionIdSql() const override { return u"SELECT CONNECTION_ID()"; }
    TString KillSessionSql(const TString& id) const override { return u"KILL CONNECTION " + id; }

protected:
    // The connect string of the login to the host; a backend over another driver name writes its own.
    virtual TString Text(const TString& host, const ServerInfo& s, const std::string& password) const {
        const TString special = u"[]{}(),;?*=!@ ";
        return JoinString(
            {u"DRIVER={MariaDB Unicode}",
             ODBCConnectString::FormatKeyValuePair(u"SERVER", host, special, false),
             ODBCConnectString::FormatKeyValuePair(u"PORT", TString::fromUtf8(s.port), special, false),
             ODBCConnectString::FormatKeyValuePair(u"DATABASE", TString::fromUtf8(s.database), special,
                                                   false),
             ODBCConnectString::FormatKeyValuePair(u"UID", TString::fromUtf8(s.user), special, false),
             ODBCConnectString::FormatKeyValuePair(u"PWD", TString::fromUtf8(password), special, false)},
            u";");
    }
};
