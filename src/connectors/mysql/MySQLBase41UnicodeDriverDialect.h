#pragma once
// The 4.1 SQL for sessions through a Unicode MySQL ODBC driver (5.1 and later): the driver carries any
// text, so string literals need no introducer and no hexadecimal form.

#include "connectors/mysql/MySQLBase41Dialect.h"

class MySQLBase41UnicodeDriverDialect : public MySQLBase41Dialect {
public:
    // Strings as plain quoted literals; dates and date-times as in 4.1.
    class MySQLBase41UnicodeDriverDataValueFormatter : public MySQLBase41DataValueFormatter {
    public:
        using MySQLBase41DataValueFormatter::MySQLBase41DataValueFormatter;
        void InspectString(const Collation& collation, const TString& text) override;
    };

    explicit MySQLBase41UnicodeDriverDialect(const TString& name);

    static const MySQLBase41UnicodeDriverDialect* Singleton(const TString& name);

    std::unique_ptr<BaseDialect::DataValueFormatter> MakeDataValueFormatter() const override;
};
