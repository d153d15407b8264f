/*
 * Maps capability numbers to customization keys and back through two maps, filled once from a
 * single table so that they cannot disagree. A number outside the table gets a key made of the
 * generic prefix and its decimal digits. The reverse lookup tries the table first, then that
 * generic form, and so finds the number of any key GetName writes.
 */
#include "platform/zyndata/DataSourceCapabilityNames.h"

namespace {
struct Named {
    int capability;
    const char16_t* name;
};
constexpr Named kNames[] = {
    {CAP_64BIT_CALCULATIONS,           u"CAP_64BIT_CALCULATIONS"          },
    {CAP_CREATE_TEMP_TABLES,           u"CAP_CREATE_TEMP_TABLES"          },
    {CAP_SELECT_INTO,                  u"CAP_SELECT_INTO"                 },
    {CAP_QUERY_SORT_BY,                u"CAP_QUERY_SORT_BY"               },
    {CAP_QUERY_SUBQUERIES,             u"CAP_QUERY_SUBQUERIES"            },
    {CAP_QUERY_SUBQUERY_QUERY_CONTEXT, u"CAP_QUERY_SUBQUERY_QUERY_CONTEXT"},
    {CAP_SUPPORTS_SPLIT_FROM_LEFT,     u"CAP_SUPPORTS_SPLIT_FROM_LEFT"    },
    {CAP_SUPPORTS_SPLIT_FROM_RIGHT,    u"CAP_SUPPORTS_SPLIT_FROM_RIGHT"   },
};
constexpr std::u16string_view kGenericPrefix = u"CAP_";
} // namespace

const DataSourceCapabilityNames& DataSourceCapabilityNames::Singleton() {
    static const DataSourceCapabilityNames names;
    return names;
}

DataSourceCapabilityNames::DataSourceCapabilityNames() {
    for (const Named& n : kNames) {
        m_names.emplace(n.capability, n.name);
        m_values.emplace(n.name, n.capability);
    }
}

TString DataSourceCapabilityNames::GetName(int capability) const {
    auto it = m_names.find(capability);
    return it != m_names.end() ? it->second : TString(kGenericPrefix) + TString::number(capability);
}

std::optional<int> DataSourceCapabilityNames::GetValue(const TString& name) const {
    auto it = m_values.find(name);
    if (it != m_values.end())
        return it->second;
    if (!name.startsWith(TString(kGenericPrefix)))
        return std::nullopt;
    const TString digits = name.mid(static_cast<int>(kGenericPrefix.size()));
    bool ok = false;
    const int value = digits.toInt(&ok);
    // Writing the number back rejects spellings GetName would not produce: should "007" read as 7,
    // it is written as "7" and fails. "CAP_11" passes and gives 11, although GetName(11) returns
    // the named key.
    if (!ok || TString::number(value) != digits)
        return std::nullopt;
    return value;
}
