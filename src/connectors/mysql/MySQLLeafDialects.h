#pragma once
// The dialects of the MySQL, Aurora and Google Cloud SQL connectors: each is its base dialect under
// its class's attribute value, with one process-wide instance.

#include "connectors/mysql/MySQLBase41UnicodeDriverDialect.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Singleton.h"

#include <string_view>

template <class Base, const std::u16string_view& ClassAttr> class MySQLLeafDialect : public Base {
public:
    MySQLLeafDialect() : Base(TString(ClassAttr)) {}
    ~MySQLLeafDialect() override = default;

    static const MySQLLeafDialect* Singleton() { return ::Singleton<MySQLLeafDialect>::Instance(); }
};

using MySQL4Dialect = MySQLLeafDialect<MySQLBase4Dialect, MySQLConstants::valueClassAttr>;
using MySQL41Dialect = MySQLLeafDialect<MySQLBase41Dialect, MySQLConstants::valueClassAttr>;
using MySQL41UnicodeDriverDialect =
    MySQLLeafDialect<MySQLBase41UnicodeDriverDialect, MySQLConstants::valueClassAttr>;
using AuroraDialect = MySQLLeafDialect<MySQLBase41UnicodeDriverDialect, AuroraConstants::valueClassAttr>;
using GoogleCloudSQLDialect =
    MySQLLeafDialect<MySQLBase41UnicodeDriverDialect, GoogleCloudSQLConstants::valueClassAttr>;
