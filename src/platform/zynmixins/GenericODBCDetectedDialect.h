#pragma once
// A dialect detected through generic ODBC, driven by a GenericODBC::DialectProperties record: the
// record's quote, identifier characters and length limit decide identifier quoting; InitDialect adds
// the dialect's own functions (DefineIndependentFunctions) after the generic ones.

#include "platform/zyndata/SQLDialect.h"
#include "platform/zynmixins/GenericODBCDialectProperties.h"

class GenericODBCDetectedDialect : public SQLDialect {
public:
    // Keeps a copy of the record, so a record replaced later cannot dangle.
    GenericODBCDetectedDialect(const TString& name, const VersionNumber& version,
                               const GenericODBC::DialectProperties& properties);

    const GenericODBC::DialectProperties& GetProperties() const { return m_properties; }
    const TString& GetDatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const TString& name) { m_databaseName = name; }

    // The generic rows, then DefineIndependentFunctions; running it again adds on top.
    void InitDialect();

    // Unquoted when every character is an identifier character of the record; otherwise between the
    // record's quotes with the quote doubled. A name holding the quote, a single quote, ';', a blank, a
    // control character, "--" or "/*" is always quoted, whatever the record allows; without a quote
    // text such a name is refused (DataSourceException type 14).
    TString QuoteIdentifier(const TString& name) const override;
    using SQLDialect::QuoteIdentifier;

protected:
    virtual void DefineIndependentFunctions() {}

private:
    GenericODBC::DialectProperties m_properties;
    TString m_databaseName;
};
