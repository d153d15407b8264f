/*
 * Keeps the 4.1 SQL but sends string literals through the platform's general formatter.
 */
#include "connectors/mysql/MySQLBase41UnicodeDriverDialect.h"

#include "connectors/mysql/MySQLDialectInstance.h"

MySQLBase41UnicodeDriverDialect::MySQLBase41UnicodeDriverDialect(const TString& name)
    : MySQLBase41Dialect(name) {}

const MySQLBase41UnicodeDriverDialect* MySQLBase41UnicodeDriverDialect::Singleton(const TString& name) {
    return MySQLDialectInstance<MySQLBase41UnicodeDriverDialect>(name);
}

std::unique_ptr<BaseDialect::DataValueFormatter>
MySQLBase41UnicodeDriverDialect::MakeDataValueFormatter() const {
    // Without this override the inherited factory would make the 4.1 formatter.
    return std::make_unique<MySQLBase41UnicodeDriverDataValueFormatter>(*this);
}

void MySQLBase41UnicodeDriverDialect::MySQLBase41UnicodeDriverDataValueFormatter::InspectString(
    const Collation& collation, const TString& text) {
    ClearResult();
    // The qualified call steps over both MySQL versions of InspectString, so neither byte
    // conversion nor introducer applies.
    BaseDialect::DataValueFormatter::InspectString(collation, text);
}
