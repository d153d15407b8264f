#pragma once
// A value with the caption a user sees for it (a selection item of a variable, a default value).

#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/TString.h"

#include <utility>

class AliasedDataValue {
public:
    AliasedDataValue() = default;
    AliasedDataValue(DataValue value, TString alias) : m_value(std::move(value)), m_alias(std::move(alias)) {}

    const DataValue& GetValue() const noexcept { return m_value; }
    const TString& GetAlias() const noexcept { return m_alias; }
    void SetValue(const DataValue& value) { m_value = value; }
    void SetAlias(const TString& alias) { m_alias = alias; }

    bool operator==(const AliasedDataValue& other) const {
        return m_value == other.m_value && m_alias == other.m_alias;
    }

private:
    DataValue m_value;
    TString m_alias;
};
