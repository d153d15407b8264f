#pragma once
// The failure of a data source: a VeltaraException with a type (DataSourceExceptionType, Codes.h), the
// query that failed and free string attributes (class, dialect hints, representative, connection
// attributes a caller attaches). The log text shows type and query; attributes are never logged.

#include "platform/zyncore/Codes.h"
#include "platform/zyncore/VeltaraException.h"

#include <map>

class DataSourceException : public VeltaraExceptionKind<DataSourceException> {
public:
    // Well-known attribute names.
    static constexpr const char16_t* attrClass = u"class";
    static constexpr const char16_t* attrDialectHints = u"dialect-hints";
    static constexpr const char16_t* attrRepresentative = u"representative";

    DataSourceException() = default;
    explicit DataSourceException(const TString& message,
                                 DataSourceExceptionType type = DataSourceExceptionType::General)
        : VeltaraExceptionKind(message), m_type(type) {}
    explicit DataSourceException(std::vector<TString> messages,
                                 DataSourceExceptionType type = DataSourceExceptionType::General)
        : VeltaraExceptionKind(std::move(messages)), m_type(type) {}

    DataSourceExceptionType Type() const { return m_type; }
    DataSourceExceptionType GetType() const { return m_type; }
    int GetTypeCode() const { return static_cast<int>(m_type); }
    void SetType(DataSourceExceptionType type) { m_type = type; }
    // A number outside 0..35 becomes General.
    void SetType(int type);

    // The name of the type, e.g. "UnableToConnect".
    TString GetTypeName() const { return GetTypeName(m_type); }
    static TString GetTypeName(DataSourceExceptionType type);
    // Inverse of GetTypeName (case-insensitive); a decimal code is accepted too. Anything else: General.
    static DataSourceExceptionType DecodeTypeName(const TString& name);

    void SetQueryString(const TString& query) { m_query = query; }
    const TString& GetQueryString() const { return m_query; }

    void SetAttribute(const TString& name, const TString& value) { m_attributes[name] = value; }
    // Empty when absent.
    TString GetAttribute(const TString& name) const;
    bool HasAttribute(const TString& name) const { return m_attributes.count(name) != 0; }
    const std::map<TString, TString>& GetAttributes() const { return m_attributes; }

    TString CollateMessagesForLog() const override;
    TString GetKind() const override { return u"DataSourceException"; }

private:
    DataSourceExceptionType m_type = DataSourceExceptionType::General;
    TString m_query;
    std::map<TString, TString> m_attributes;
};
