/*
 * Writes column definitions and literals for MySQL 4.1 and translates or rates server collations,
 * using maps that the constructor fills and no later method changes. Collation names travel both
 * ways: TranslateCollationName and RateCollationMatch start from a MySQL name, while
 * GetCollationName starts from a platform collation and feeds FormatColumnDefinition. Literals
 * take a separate path: the formatter asks the dialect for an introducer, then picks a quoted or a
 * hexadecimal form. The formatter holds a reference to its dialect, so the dialect has to outlive
 * it.
 */
#include "connectors/mysql/MySQLBase41Dialect.h"

#include "connectors/common/FunctionTableEntry.h"
#include "connectors/mysql/MySQLCollationTables.h"
#include "connectors/mysql/MySQLDialectInstance.h"
#include "connectors/mysql/MySQLFunctionTable.h"
#include "connectors/mysql/MySQLRemoteTypes.h"
#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/Constants.h"

namespace {

constexpr const char16_t* kBinary = u"binary";
constexpr const char16_t* kUtf8 = u"_utf8";
// Character-set codes of latin1 and utf8 in the collation table.
constexpr std::uint16_t kLatin1Code = 280;
constexpr std::uint16_t kUtf8Code = 290;

// Accepts codes 32 to 126, so a tab or line break fails just as an accented letter does; an empty
// text passes.
bool IsPrintableAscii(const TString& text) {
    for (char16_t c : text.str())
        if (c < 32 || c > 126)
            return false;
    return true;
}

// A hexadecimal literal of the text's UTF-8 bytes, which a character-set introducer may precede.
TString HexLiteral(const TString& text) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const std::string bytes = text.toStdString();
    TString out = u"X'";
    out.reserve(bytes.size() * 2 + 3);
    // The bytes are read as unsigned because a negative char would index before kDigits. Byte 0xC3
    // gives the digits 12 and 3, hence "C3".
    for (unsigned char byte : bytes) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    out += u'\'';
    return out;
}

// The character set of a whole MySQL collation name: the text before the first "_".
TString CharsetOf(const TString& collationName) {
    // "latin1_swedish_ci" gives "latin1"; a name without an underscore, such as "binary", gives an
    // empty text.
    const int underscore = collationName.Find(u'_');
    return underscore < 0 ? TString() : collationName.left(underscore);
}

} // namespace

// The base constructor has already set version 4.0 and added its own functions, so the version and
// function entries set here come on top. The maps are filled with emplace, which ignores a key
// already present: the first row wins, and the three passes at the end depend on that.
MySQLBase41Dialect::MySQLBase41Dialect(const TString& name) : MySQLBase4Dialect(name) {
    SetVersion(MySQLConstants::sVersion41);
    AddFunctionTableEntries(*this, GetMySQL41Functions());
    for (const MySQLCollationRow& row : GetMySQLCollations())
        m_collations.emplace(TString(row.mysqlName), std::make_pair(TString(row.icuName), row.code));
    m_defaultCollationWord = TString(kMySQLDefaultCollationWord);
    for (const MySQLCodeIntroducerRow& row : GetMySQLCodeIntroducers())
        m_codeIntroducers.emplace(row.code, TString(row.introducer));
    for (const MySQLIcuIntroducerRow& row : GetMySQLIcuIntroducers())
        m_icuIntroducers.emplace(TString(row.icuName), TString(row.introducer));
    // Several MySQL collations share an ICU name. Column definitions write latin1 and utf8 columns, so
    // a latin1 collation is kept first, then a utf8 one, then the first of the others in table order.
    for (const std::uint16_t preferred : {kLatin1Code, kUtf8Code, std::uint16_t(0)})
        for (const MySQLCollationRow& row : GetMySQLCollations())
            if (preferred == 0 || row.code == preferred)
                m_reverseCollations.emplace(TString(row.icuName), TString(row.mysqlName));
}

MySQLBase41Dialect::~MySQLBase41Dialect() = default;

const MySQLBase41Dialect* MySQLBase41Dialect::Singleton(const TString& name) {
    return MySQLDialectInstance<MySQLBase41Dialect>(name);
}

// With either MySQL attribute present, character set and collation both come from the attributes
// and nothing is derived. Otherwise a non-nullable, unpadded wide column without width or
// collation becomes VARCHAR(255) CHARSET utf8 COLLATE utf8_general_ci NOT NULL.
TString MySQLBase41Dialect::FormatColumnDefinition(const MetadataRecord& column) const {
    if (column.GetLocalType() != DT_STRING)
        return MySQLBase4Dialect::FormatColumnDefinition(column);

    const long length = column.HasWidth() ? column.GetWidth() : 255;
    const TString word = column.GetPaddedSemantics() ? u"CHAR" : u"VARCHAR";
    const TString collationAttr(MySQLConstants::attrMySQLCollationID);
    const TString charsetAttr(MySQLConstants::attrMySQLCharSet);
    TString charset;
    TString collation;
    if (column.HasAttribute(collationAttr) || column.HasAttribute(charsetAttr)) {
        // The server collation the connection chose for this column.
        collation = column.GetAttribute(collationAttr);
        charset = column.GetAttribute(charsetAttr);
    } else {
        charset = MySQLRemoteTypes::IsNarrowString(column.GetRemoteType()) ? u"latin1" : u"utf8";
        // The word ends up as the default word, "binary" or a whole MySQL collation name; the
        // branches further down tell these apart by comparison.
        TString collationWord = m_defaultCollationWord;
        TString casePart = u"ci";
        if (column.HasCollation()) {
            const Collation& c = column.GetCollation();
            if (c.IsEquivalentToBinary()) {
                collationWord = kBinary;
            } else {
                // An ICU name without a match comes back as the default word, so a case-sensitive
                // column can still reach the composed name below with "cs".
                collationWord = GetCollationName(c);
                if (c.IsCaseSensitive())
                    casePart = u"cs";
            }
        }
        if (collationWord == kBinary) {
            collation = kBinary;
        } else if (collationWord != m_defaultCollationWord) {
            // The look-up gives a whole MySQL name: it serves a column of its own character set; a
            // column of another character set takes that set's general collation.
            collation = CharsetOf(collationWord) == charset ? collationWord : charset + u"_general_ci";
        } else {
            // Composes names such as "latin1_general_ci" or "latin1_general_cs". MySQL has no
            // utf8_general_cs, so that one result falls back to the case-insensitive name.
            collation = TString::Format(u"%s_%s_%s", charset, collationWord, casePart);
            if (collation == u"utf8_general_cs")
                collation = u"utf8_general_ci";
        }
    }

    TString type = TString::Format(u"%s(%d)", word, length);
    // An empty character set or collation drops its clause, which leaves the choice to the table's
    // defaults.
    if (!charset.empty())
        type += u" CHARSET " + charset;
    if (!collation.empty())
        type += u" COLLATE " + collation;
    TString out = QuoteIdentifier(column.GetRemoteName()) + u" " + type;
    if (!column.IsNullable())
        out += u" NOT NULL";
    return out;
}

std::unique_ptr<BaseDialect::DataValueFormatter> MySQLBase41Dialect::MakeDataValueFormatter() const {
    return std::make_unique<MySQLBase41DataValueFormatter>(*this);
}

std::unique_ptr<ICUDateFormatConverter> MySQLBase41Dialect::MakeDateFormatConverter() const {
    return std::make_unique<MySQLBaseDateFormatConverter>();
}

Collation MySQLBase41Dialect::TranslateCollationName(const TString& mysqlName) const {
    if (mysqlName == kBinary || mysqlName == u"utf8_bin")
        return GetBinaryCollation();
    const auto it = m_collations.find(mysqlName);
    // A table row without an ICU name is treated like a missing row.
    if (it == m_collations.end() || it->second.first.empty())
        return GetUnknownCollation();
    const Collation collation(it->second.first, it->second.second);
    LogMessage(u"TranslateCollationName: " + mysqlName + u" --> " + collation.GetDescription());
    return collation;
}

int MySQLBase41Dialect::RateCollationMatch(long remoteType, const Collation& column,
                                           const TString& serverCollation) const {
    const TString wanted = MySQLRemoteTypes::IsNarrowString(remoteType) ? u"latin1" : u"utf8";
    const std::vector<TString> parts = SplitString(serverCollation, u"_");
    if (parts.size() < 2 || parts.front() != wanted)
        return 0;
    // Two parts mean a name such as "latin1_bin": 8 for a binary column, otherwise 2, without
    // looking at the language.
    if (parts.size() == 2)
        return parts.back() == u"bin" && column.IsEquivalentToBinary() ? 8 : 2;
    const auto it = m_collations.find(serverCollation);
    if (it == m_collations.end())
        return 0;
    // MySQL numbers some variants of a language: "latin1_german1_ci" yields "german1", which loses
    // its last digit and then matches the display language "German" regardless of case. Only one
    // digit is removed.
    TString language = parts[1];
    if (!language.empty() && TString::isDigit(language[language.size() - 1]))
        language = language.left(language.GetLength() - 1);
    // These two words are not display languages, so they are mapped to ones that can equal the
    // column's.
    if (language == u"general")
        language = u"root";
    else if (language == u"roman")
        language = u"english";
    if (!language.EqualsIgnoreCase(column.GetDisplayLanguage()))
        return 0;
    return ScoreCollationMatch(column, it->second.first);
}

// An equal name scores at least 8 and a different one at most 6 + 1 = 7, so agreement on case
// sensitivity cannot lift a language match above an exact name. The same language with another
// country and equal case sensitivity gives 4 + 1 = 5.
int MySQLBase41Dialect::ScoreCollationMatch(const Collation& collation, const TString& icuName) {
    if (icuName.empty())
        return 0;
    const Collation other(icuName, 0);
    int score = 0;
    if (other.GetName() == collation.GetName()) {
        score = 8;
    } else {
        if (other.GetDisplayLanguage() != collation.GetDisplayLanguage())
            return 0;
        score = other.GetDisplayCountry() == collation.GetDisplayCountry() ? 6 : 4;
    }
    if (other.IsCaseSensitive() == collation.IsCaseSensitive())
        ++score;
    return score;
}

TString MySQLBase41Dialect::GetCharsetIntroducer(const Collation& collation) const {
    // The code goes first because an ICU name can belong to collations of several character sets
    // and so does not settle the introducer alone.
    if (const auto it = m_codeIntroducers.find(collation.GetFlags()); it != m_codeIntroducers.end())
        return it->second;
    if (const auto it = m_icuIntroducers.find(collation.GetName()); it != m_icuIntroducers.end())
        return it->second;
    return {};
}

TString MySQLBase41Dialect::GetCollationName(const Collation& collation) const {
    if (collation.IsEquivalent(GetBinaryCollation()))
        return kBinary;
    const auto it = m_reverseCollations.find(collation.GetName());
    // The fallback is a bare word and not a collation name, so a caller has to compare the result
    // with the default word before using it as one.
    if (it == m_reverseCollations.end()) {
        LogMessage(u"Unmatched MySQLBase 4.1 collation: " + collation.GetName());
        return m_defaultCollationWord;
    }
    LogMessage(u"GetCollationName(" + collation.GetName() + u"): " + it->second);
    return it->second;
}

MySQLBase41Dialect::MySQLBase41DataValueFormatter::MySQLBase41DataValueFormatter(
    const MySQLBase41Dialect& dialect)
    : MySQLBase4DataValueFormatter(dialect), m_dialect41(dialect) {}

void MySQLBase41Dialect::MySQLBase41DataValueFormatter::InspectDate(const DateTime& date) {
    SetResult(u"DATE('" + date.Format(LookupDateTimeParsingFormatString(DTPF_DATE)) + u"')");
}

void MySQLBase41Dialect::MySQLBase41DataValueFormatter::InspectDatetime(const DateTime& datetime) {
    const int format = datetime.GetFraction() > 0 ? DTPF_DATETIME_MICROSECONDS : DTPF_DATETIME;
    SetResult(u"TIMESTAMP('" + datetime.Format(LookupDateTimeParsingFormatString(format)) + u"')");
}

void MySQLBase41Dialect::MySQLBase41DataValueFormatter::InspectString(const Collation& collation,
                                                                      const TString& text) {
    const TString introducer = m_dialect41.GetCharsetIntroducer(collation);
    // Quoting serves printable ASCII under any introducer, and any text under an introducer other
    // than _utf8. What remains, text with other characters under _utf8 or no introducer, is
    // written as bytes, so the literal itself stays plain ASCII: "é" under _utf8 becomes _utf8
    // X'C3A9'.
    if (IsPrintableAscii(text) || (!introducer.empty() && introducer != kUtf8)) {
        SetResult(introducer + m_dialect41.QuoteStringLiteral(text));
        return;
    }
    SetResult(introducer + u" " + HexLiteral(text));
}
