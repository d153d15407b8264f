/*
 * Holds the UTF-16 spellings of the data-source document's markup as compile-time constants, so
 * that code reading the document and code writing it can share one spelling. Each constant is a
 * view of a string literal, so it needs no allocation and stays valid for the whole run.
 */
#pragma once
// The element and attribute names of the data-source document (docs/server-api.md).

#include <string_view>

struct XMLTokens {
    static constexpr std::u16string_view tagDatasource = u"datasource";
    static constexpr std::u16string_view tagConnection = u"connection";
    static constexpr std::u16string_view tagRelation = u"relation";
    static constexpr std::u16string_view tagColumn = u"column";
    static constexpr std::u16string_view tagExtract = u"extract";
    static constexpr std::u16string_view tagVariables = u"variables";

    static constexpr std::u16string_view attrClass = u"class";
    static constexpr std::u16string_view attrName = u"name";
    static constexpr std::u16string_view attrVersion = u"version";
    static constexpr std::u16string_view attrType = u"type";
    static constexpr std::u16string_view attrTable = u"table";
    static constexpr std::u16string_view attrDatatype = u"datatype";
    static constexpr std::u16string_view attrEnabled = u"enabled";
    static constexpr std::u16string_view attrIncrementalKey = u"incremental-key";
    // Extract-refresh attribute: refresh by appending the rows that are new.
    static constexpr std::u16string_view attrIncrementalUpdates = u"incremental-updates";

    // Attribute contents rather than names: valueTable and attrTable spell the same word but stand
    // on opposite sides of the equals sign.
    static constexpr std::u16string_view valueTable = u"table";
    static constexpr std::u16string_view valueText = u"text";
    static constexpr std::u16string_view valueTrue = u"true";
    static constexpr std::u16string_view valueFalse = u"false";
};
