#pragma once
// The SQL of MySQL 4.1 and later: a character set and collation per column, DATE() and TIMESTAMP()
// literals, string literals behind a character-set introducer, the date-format converter, and the
// translation between MySQL collation names and the platform's ICU collations.

#include "connectors/mysql/MySQLBase4Dialect.h"
#include "connectors/mysql/MySQLBaseDateFormatConverter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

class MySQLBase41Dialect : public MySQLBase4Dialect {
public:
    // Dates as DATE('...'), date-times as TIMESTAMP('...') with the fraction only when there is one,
    // strings behind the introducer of their collation.
    class MySQLBase41DataValueFormatter : public MySQLBase4DataValueFormatter {
    public:
        explicit MySQLBase41DataValueFormatter(const MySQLBase41Dialect& dialect);
        void InspectDate(const DateTime& date) override;
        void InspectDatetime(const DateTime& datetime) override;
        void InspectString(const Collation& collation, const TString& text) override;

    protected:
        const MySQLBase41Dialect& Dialect41() const { return m_dialect41; }

    private:
        const MySQLBase41Dialect& m_dialect41;
    };

    explicit MySQLBase41Dialect(const TString& name);
    ~MySQLBase41Dialect() override;

    static const MySQLBase41Dialect* Singleton(const TString& name);

    TString FormatColumnDefinition(const MetadataRecord& column) const override;
    std::unique_ptr<BaseDialect::DataValueFormatter> MakeDataValueFormatter() const override;
    // A new MySQLBaseDateFormatConverter, owned by the caller.
    std::unique_ptr<ICUDateFormatConverter> MakeDateFormatConverter() const override;
    int RateCollationMatch(long remoteType, const Collation& column,
                           const TString& serverCollation) const override;

    // The collation a server collation name stands for: binary for "binary" and "utf8_bin", unknown
    // for a name the table lacks.
    virtual Collation TranslateCollationName(const TString& mysqlName) const;
    // The introducer of the collation's character set (by its code, else by its ICU name); may be empty.
    virtual TString GetCharsetIntroducer(const Collation& collation) const;

    // "binary" for the binary collation; otherwise the MySQL collation kept for its ICU name, or the
    // default word "general" when there is none.
    TString GetCollationName(const Collation& collation) const;
    // 8 for the same ICU name, else 6 for the same language and country, 4 for the same language and
    // 0 for another language; one more when both agree on case sensitivity. 0 for an empty name.
    static int ScoreCollationMatch(const Collation& collation, const TString& icuName);

    const TString& GetDefaultCollationWord() const { return m_defaultCollationWord; }

private:
    TString m_defaultCollationWord;
    std::unordered_map<TString, std::pair<TString, std::uint16_t>> m_collations;
    std::map<std::uint16_t, TString> m_codeIntroducers;
    std::unordered_map<TString, TString> m_icuIntroducers;
    std::unordered_map<TString, TString> m_reverseCollations;
};
