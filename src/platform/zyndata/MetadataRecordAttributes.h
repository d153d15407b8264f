/*
 * Gives the attribute names and the two truth texts one spelling shared by writers and readers.
 */
#pragma once
// Names of the free attributes a MetadataRecord may carry, and the attribute map itself.

#include "platform/zyncore/TString.h"

#include <map>
#include <string_view>

using MetadataAttributeMap = std::map<TString, TString>;

// The constants are string views while the map's keys are TString, so a constant has to be turned
// into a TString before it is looked up.
class MetadataRecordAttributes {
public:
    static constexpr std::u16string_view attrUseColDefVerbatim = u"use-col-def-verbatim";
    static constexpr std::u16string_view attrTypeIsVarchar = u"type-is-varchar";
    static constexpr std::u16string_view attrColumnType = u"column-type";
    static constexpr std::u16string_view attrDebugRemoteType = u"debug-remote-type";
    static constexpr std::u16string_view attrDimensions = u"dimensions";
    static constexpr std::u16string_view attrDefaultHierarchy = u"default-hierarchy";
    static constexpr std::u16string_view attrAllMember = u"all-member";
    static constexpr std::u16string_view attrHierarchyUser = u"hierarchy-user";
    static constexpr std::u16string_view attrHierarchyDisplayFolder = u"hierarchy-display-folder";
    static constexpr std::u16string_view attrDBVariablesValueType = u"db-variables-value-type";
    // The text MetadataRecord::IsAttributeTrue compares with; valueFalse, like a missing
    // attribute, simply reads as not true.
    static constexpr std::u16string_view valueTrue = u"true";
    static constexpr std::u16string_view valueFalse = u"false";
};
