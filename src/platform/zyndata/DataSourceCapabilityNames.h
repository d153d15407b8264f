#pragma once
// The customization key of each data-source capability ("CAP_CREATE_TEMP_TABLES" for 11): the names a
// data source's customizations use to switch a capability on or off. Capabilities without a name of
// their own are keyed "CAP_<number>".

#include "platform/zyncore/TString.h"

#include <map>
#include <optional>

// Capabilities the data layer itself reads; the others are the connectors' numbers.
enum DataSourceCapability : int {
    CAP_64BIT_CALCULATIONS = 9,
    CAP_CREATE_TEMP_TABLES = 11,
    CAP_SELECT_INTO = 16,
    CAP_QUERY_SORT_BY = 58,
    CAP_QUERY_SUBQUERIES = 62,
    CAP_QUERY_SUBQUERY_QUERY_CONTEXT = 65,
    CAP_SUPPORTS_SPLIT_FROM_LEFT = 329,
    CAP_SUPPORTS_SPLIT_FROM_RIGHT = 330,
};

class DataSourceCapabilityNames {
public:
    static const DataSourceCapabilityNames& Singleton();

    TString GetName(int capability) const;
    // The capability of a key, from a name or the "CAP_<number>" form; none for anything else.
    std::optional<int> GetValue(const TString& name) const;

private:
    DataSourceCapabilityNames();
    std::map<int, TString> m_names;
    std::map<TString, int> m_values;
};
