#pragma once
// The SQL of Aster nCluster servers before 4.6 and the base of the 4.6 dialect: a dialect detected
// through generic ODBC with Aster's properties record and function table, joins that always carry a
// condition, EXPLAIN, interval literals, and string literals that escape what is not printable ASCII.

#include "platform/zynmixins/GenericODBCDialect.h"

#include <memory>
#include <vector>

class AsterNClusterDialect : public GenericODBCDetectedDialect {
public:
    // Booleans as true and false; strings outside printable ASCII as E'...' with \x escapes of their
    // UTF-8 bytes; everything else in the generic ODBC forms.
    class AsterNClusterDataValueFormatter : public GenericODBCDialect::GenericODBCDataValueFormatter {
    public:
        using GenericODBCDataValueFormatter::GenericODBCDataValueFormatter;
        void InspectBool(bool value) override;
        void InspectString(const Collation& collation, const TString& text) override;
    };

    AsterNClusterDialect();
    ~AsterNClusterDialect() override;

    static AsterNClusterDialect* Singleton();
    static const GenericODBC::DialectProperties& DialectPropertiesSingleton();

    // The start of week itself (Sunday 0).
    TString FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const override;
    std::unique_ptr<BaseDialect::DataValueFormatter> MakeDataValueFormatter() const override;
    // A join without a condition gets "1=1".
    TString FormatJoin(const char16_t* left, const char16_t* right, SQLJoinType type,
                       const char16_t* condition) const override;
    Statements FormatExplainPlan(const char16_t* statement) const override;
    TString FormatColumnDefinition(const MetadataRecord& column) const override;

    TString FormatIntegerPart(const TString& x) const;
    TString FormatFractionalPart(const TString& x) const;
    TString FormatIntervalLiteral(int count, Expression::DatePart part) const;

protected:
    // For the 4.6 dialect: the base construction over another record, its table registered once the
    // object is complete.
    explicit AsterNClusterDialect(const GenericODBC::DialectProperties& properties);
    void DefineIndependentFunctions() override;
};
