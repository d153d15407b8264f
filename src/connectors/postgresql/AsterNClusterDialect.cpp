/*
 * Supplies the properties, function rows and SQL text by which Aster nCluster differs from the
 * generic ODBC dialect. The properties record is filled once and then shared; the 4.6 dialect
 * starts from a copy of it and passes that to the protected constructor. Function rows are added
 * after the generic ones. Values are written through the nested formatter, which decides between a
 * plain quoted string and an escaped one, while the numeric-part and interval helpers defer to
 * code common to the PostgreSQL family.
 */
#include "connectors/postgresql/AsterNClusterDialect.h"

#include "connectors/postgresql/AsterNClusterFunctionTable.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Singleton.h"

namespace {

constexpr const char16_t* kSource = u"modules/connectors/zynmixinspro/main/db/AsterNClusterDialect";

void Fill(GenericODBC::DialectProperties& p) {
    // Comes first, so where the helper and the lines below write the same field, the value set
    // below stands.
    SetFamilyCommonCodes(p);
    p.code = 1;
    p.flag = true;
    p.limit = 63;
    p.quoteText = u"\"";
    p.identifierChars = u"_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz: 0123456789";
    p.flagByte1 = true;
    p.flagByte4 = false;
    p.set12 = {2401, 2429, 2447, 2448, 2449, 2450, 2457, 2464, 2482, 2487, 2497};
    p.set14 = {0, 1, 2, 4, 8, 11, 23};
    p.set23 = {0, 2, 4, 7, 8, 9};
    p.pairs25 = {
        {3, 3},
        {4, 3}
    };
    p.pairs26 = {
        {4,  4 },
        {4,  -7},
        {5,  4 },
        {5,  -7},
        {12, 4 },
        {12, -7},
        {-7, 4 },
        {-7, -7},
        {-6, 4 },
        {-6, -7}
    };
    GenericODBC::SetTypeMapping(p, 3, 4);
    GenericODBC::SetTypeMapping(p, 4, 12);
    p.count = 2;
}

} // namespace

// Only this constructor calls InitDialect. The protected one leaves it to the derived class, since
// during base construction a virtual call would find this class's DefineIndependentFunctions and
// miss the 4.6 rows.
AsterNClusterDialect::AsterNClusterDialect() : AsterNClusterDialect(DialectPropertiesSingleton()) {
    InitDialect();
}

AsterNClusterDialect::AsterNClusterDialect(const GenericODBC::DialectProperties& properties)
    : GenericODBCDetectedDialect(TString(AsterNClusterConstants::valueClassAttr), VersionNumber(0, 0, 0),
                                 properties) {
    SetDatabaseName(u"AsterNCluster");
}

AsterNClusterDialect::~AsterNClusterDialect() = default;

AsterNClusterDialect* AsterNClusterDialect::Singleton() {
    return ::Singleton<AsterNClusterDialect>::Instance();
}

const GenericODBC::DialectProperties& AsterNClusterDialect::DialectPropertiesSingleton() {
    AutoSynchronize lock(BaseDialect::sm_critsec, 14, u"AsterNClusterDialect", u"DialectPropertiesSingleton");
    // The record is built on the first call and never deleted, so the returned reference stays
    // valid for dialects that live until the process ends.
    static const GenericODBC::DialectProperties* record = [] {
        auto* p = new GenericODBC::DialectProperties();
        Fill(*p);
        return p;
    }();
    return *record;
}

void AsterNClusterDialect::DefineIndependentFunctions() {
    GenericODBCDetectedDialect::DefineIndependentFunctions();
    AddFunctionTableEntries(*this, GetAsterNClusterFunctions());
}

TString AsterNClusterDialect::FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const {
    // The invalid marker is refused here, because its number would otherwise end up in week
    // arithmetic as if it were a weekday.
    if (startOfWeek == Expression::DSW_INVALID)
        ThrowAbortException(kSource, __LINE__, u"sow != Expression::DSW_INVALID");
    return TString::number(static_cast<int>(startOfWeek));
}

std::unique_ptr<BaseDialect::DataValueFormatter> AsterNClusterDialect::MakeDataValueFormatter() const {
    return std::make_unique<AsterNClusterDataValueFormatter>(*this);
}

TString AsterNClusterDialect::FormatJoin(const char16_t* left, const char16_t* right, SQLJoinType type,
                                         const char16_t* condition) const {
    // The substitute is true for every pair of rows. Only a null pointer triggers it; an empty
    // condition is passed on unchanged.
    return GenericODBCDetectedDialect::FormatJoin(left, right, type, condition ? condition : u"1=1");
}

SQLDialect::Statements AsterNClusterDialect::FormatExplainPlan(const char16_t* statement) const {
    return {TString(u"EXPLAIN ") + (statement ? statement : u"")};
}

TString AsterNClusterDialect::FormatColumnDefinition(const MetadataRecord& column) const {
    // Changing a copy leaves the caller's record alone. FormatCreateTable of the 4.6 dialect
    // relies on this when it reads the column's original remote type after asking for the
    // definition.
    MetadataRecord copy = column;
    if (copy.GetLocalType() == DT_STRING)
        copy.SetRemoteType(129); // DBTYPE_STR
    return SQLDialect::FormatColumnDefinition(copy);
}

TString AsterNClusterDialect::FormatIntegerPart(const TString& x) const {
    return FormatFamilyIntegerPart(x);
}

TString AsterNClusterDialect::FormatFractionalPart(const TString& x) const {
    return FormatFamilyFractionalPart(x);
}

TString AsterNClusterDialect::FormatIntervalLiteral(int count, Expression::DatePart part) const {
    return FormatFamilyIntervalLiteral(count, part);
}

void AsterNClusterDialect::AsterNClusterDataValueFormatter::InspectBool(bool value) {
    SetResult(value ? u"true" : u"false");
}

void AsterNClusterDialect::AsterNClusterDataValueFormatter::InspectString(const Collation&,
                                                                          const TString& text) {
    bool printable = true;
    // Tests UTF-16 units against the range from space to tilde. An empty string passes and takes
    // the plain quoted form.
    for (char16_t c : text.str())
        printable = printable && c >= 32 && c <= 126;
    if (printable) {
        SetResult(Dialect().QuoteStringLiteral(text));
        return;
    }
    TString out = u"E'";
    // The bytes are taken as unsigned, since as signed values those above 127 would be negative
    // and give wrong hexadecimal text.
    for (unsigned char byte : text.toStdString()) {
        if (byte < 32 || byte > 126)
            out += u"\\x" + TString::number(static_cast<long long>(byte), 16, 2, u'0');
        else if (byte == '\'')
            out += u"''";
        else if (byte == '\\')
            out += u"\\\\";
        else
            out += static_cast<char16_t>(byte);
    }
    out += u'\'';
    SetResult(out);
}
