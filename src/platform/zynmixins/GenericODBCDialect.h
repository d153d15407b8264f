#pragma once
// The dialect of a plain generic ODBC connection: double-quoted identifiers and literals in ODBC's
// escape forms ({d '...'}, {ts '...'}), which every conforming driver translates.

#include "platform/zynmixins/GenericODBCDetectedDialect.h"

class GenericODBCDialect : public GenericODBCDetectedDialect {
public:
    // Writes dates and date-times as ODBC escapes and booleans as 1 and 0.
    class GenericODBCDataValueFormatter : public BaseDialect::DataValueFormatter {
    public:
        using DataValueFormatter::DataValueFormatter;
        void InspectBool(bool value) override;
        void InspectDate(const DateTime& date) override;
        void InspectDatetime(const DateTime& datetime) override;
    };

    explicit GenericODBCDialect(const VersionNumber& version = VersionNumber());

    // The record of a driver nothing more is known about.
    static GenericODBC::DialectProperties GenericProperties();

    std::unique_ptr<DataValueFormatter> MakeDataValueFormatter() const override;
};
