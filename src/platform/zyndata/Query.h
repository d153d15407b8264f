#pragma once
// A query a protocol runs: its text, whether it is a command (no result rows), the bindings of result
// names, and the caching rules for its result.

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"

#include <map>

class Query : public RefCntObject {
public:
    enum QueryType : int { QT_SQL = 1, QT_MDX = 2 };
    // Bits of GetQueryCaching.
    enum QueryCaching : int { QC_DEFAULT = 0, QC_DONT_READ_CACHE = 1, QC_DONT_STORE_IN_CACHE = 2 };

    virtual QueryType GetQueryType() const = 0;

    void SetQueryString(const TString& text, bool isCommand);
    const TString& GetQueryString() const { return m_text; }
    // A command returns no rows: running it gives no tuple source.
    bool IsCommand() const { return m_isCommand; }

    // Result column name -> the name the caller knows it by.
    std::map<TString, TString>& GetNameBindings() { return m_bindings; }
    const std::map<TString, TString>& GetNameBindings() const { return m_bindings; }
    bool GetIncludeEmpty() const { return m_includeEmpty; }
    void SetIncludeEmpty(bool include) { m_includeEmpty = include; }
    int GetQueryCaching() const { return m_caching; }
    void SetQueryCaching(int caching) { m_caching = caching; }

protected:
    Query() = default;

private:
    TString m_text;
    bool m_isCommand = false;
    std::map<TString, TString> m_bindings;
    bool m_includeEmpty = false;
    int m_caching = QC_DEFAULT;
};
