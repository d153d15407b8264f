/*
 * Describes a plain ODBC source to the shared dialect code: a fixed property record goes to the
 * base class at construction, and MakeDataValueFormatter creates the formatter that turns dates,
 * date-times and booleans into literals. The two date forms share DatePart, so they pad years,
 * months and days alike.
 */
#include "platform/zynmixins/GenericODBCDialect.h"

namespace {

TString Two(int v) { return TString::number(static_cast<long long>(v), 10, 2, u'0'); }

TString DatePart(const DateTime& d) {
    return TString::number(static_cast<long long>(d.GetYear()), 10, 4, u'0') + u"-" + Two(d.GetMonth()) + u"-" +
           Two(d.GetDay());
}

} // namespace

void GenericODBCDialect::GenericODBCDataValueFormatter::InspectBool(bool value) { SetResult(value ? u"1" : u"0"); }

void GenericODBCDialect::GenericODBCDataValueFormatter::InspectDate(const DateTime& date) {
    SetResult(u"{d '" + DatePart(date) + u"'}");
}

void GenericODBCDialect::GenericODBCDataValueFormatter::InspectDatetime(const DateTime& datetime) {
    TString text = u"{ts '" + DatePart(datetime) + u" " + Two(datetime.GetHour()) + u":" + Two(datetime.GetMinute()) +
                   u":" + Two(datetime.GetSecond());
    // Zero microseconds leave the fraction out. Otherwise it is padded to six digits to keep the
    // place value: 5000 becomes ".005000", not ".5000".
    if (const int us = datetime.GetMicroseconds(); us != 0)
        text += u"." + TString::number(static_cast<long long>(us), 10, 6, u'0');
    SetResult(text + u"'}");
}

GenericODBCDialect::GenericODBCDialect(const VersionNumber& version)
    : GenericODBCDetectedDialect(u"GenericODBC", version, GenericProperties()) {}

GenericODBC::DialectProperties GenericODBCDialect::GenericProperties() {
    GenericODBC::DialectProperties p;
    p.code = 1;
    p.flag = true;
    // Has to be set, since the record's default limit is 0. The code sets stay empty.
    p.limit = GenericODBC::DialectProperties::kNoLimit;
    p.quoteText = u"\"";
    p.identifierChars = u"_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    p.flagByte1 = true;
    return p;
}

std::unique_ptr<BaseDialect::DataValueFormatter> GenericODBCDialect::MakeDataValueFormatter() const {
    return std::make_unique<GenericODBCDataValueFormatter>(*this);
}
