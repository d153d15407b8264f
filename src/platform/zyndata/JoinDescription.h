#pragma once
// Names of the properties a connection configuration answers for one table of a join
// (RelationalDSConnectionConfig::ValueForProperty): labels, tips and yes/no answers the data layer shows.

#include <string_view>

struct JoinDescription {
    static constexpr std::u16string_view ConnectionTypeLabel = u"connection-type-label";
    static constexpr std::u16string_view ConnectionTipText = u"connection-tip-text";
    static constexpr std::u16string_view AllowCrossDatabaseJoin = u"allow-cross-database-join";
    static constexpr std::u16string_view DatabaseHeaderLabel = u"database-header-label";
    static constexpr std::u16string_view SchemaHeaderLabel = u"schema-header-label";
    static constexpr std::u16string_view StandardConnectionHeaderLabel = u"standard-connection-header-label";
    static constexpr std::u16string_view DatabaseComboFallbackText = u"database-combo-fallback-text";
    static constexpr std::u16string_view SchemaComboFallbackText = u"schema-combo-fallback-text";
    static constexpr std::u16string_view HasTableEditingCommand = u"has-table-editing-command";
};
