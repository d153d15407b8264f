/*
 * Offers ready-made Salesforce relations read from XML and writes a chosen one into a relation
 * editor. GetStandardConnectionsDOM comes first and fills the DOM; the names or the elements are
 * then taken from it, and one element goes to SetRelationFromStandardConnection. The elements in
 * the map are pointers into the DOM, so it must outlive them.
 */
#include "platform/zynmixins/SalesforceUtils.h"

#include "platform/zyncore/Options.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/XMLTokens.h"

namespace {

constexpr std::u16string_view kTagStandardConnection = u"standard-connection";
constexpr std::u16string_view kTagTable = u"table";
constexpr std::u16string_view kAttrJoin = u"join";
constexpr std::u16string_view kAttrLeft = u"left";
constexpr std::u16string_view kAttrRight = u"right";

// Each table's name serves as its alias in the join columns: Owner reads [User], yet its key is
// written [Owner].[Id]. A table has to follow the one its left column refers to, and the first
// table has no join.
constexpr const char16_t* kBuiltInDocument = uR"(<standard-connections>
  <standard-connection name="Accounts">
    <table name="Account" table="[Account]" />
    <table name="Owner" table="[User]" join="left" left="[Account].[OwnerId]" right="[Owner].[Id]" />
  </standard-connection>
  <standard-connection name="Opportunities">
    <table name="Opportunity" table="[Opportunity]" />
    <table name="Account" table="[Account]" join="left"
           left="[Opportunity].[AccountId]" right="[Account].[Id]" />
    <table name="Owner" table="[User]" join="left"
           left="[Opportunity].[OwnerId]" right="[Owner].[Id]" />
  </standard-connection>
  <standard-connection name="Leads">
    <table name="Lead" table="[Lead]" />
    <table name="Owner" table="[User]" join="left" left="[Lead].[OwnerId]" right="[Owner].[Id]" />
  </standard-connection>
  <standard-connection name="Cases">
    <table name="Case" table="[Case]" />
    <table name="Account" table="[Account]" join="left" left="[Case].[AccountId]" right="[Account].[Id]" />
  </standard-connection>
</standard-connections>
)";

// Puts in a general message when the parser gave none, so the exception is never without text.
[[noreturn]] void Unreadable(const std::vector<TString>& errors) {
    throw DataSourceException(
        errors.empty() ? std::vector<TString>{u"The standard connections cannot be read."} : errors,
        DataSourceExceptionType::ConfigurationError);
}

SQLJoinType JoinType(const TString& text) {
    if (text == u"left")
        return SQL_JOIN_LEFT;
    if (text == u"right")
        return SQL_JOIN_RIGHT;
    if (text == u"full")
        return SQL_JOIN_FULL;
    // Everything but the three texts above ends here, including an empty or misspelt one, so an
    // unknown join type raises no error.
    return SQL_JOIN_INNER;
}

} // namespace

void SalesforceUtils::GetStandardConnectionsDOM(DOM& dom) {
    const std::optional<TString> file = GetOptionText(u"SalesforceStandardConnections");
    // An option that is missing or empty selects the built-in document. A named file that fails to
    // load is an error and does not fall back to it.
    const bool read = file && !file->isEmpty() ? dom.SetFromXMLFile(TPath(*file))
                                               : dom.SetFromXMLString(TString(kBuiltInDocument));
    if (!read)
        Unreadable(dom.GetErrors());
}

void SalesforceUtils::GetStandardConnectionsList(const DOM& dom, std::vector<TString>& names) {
    // Earlier contents are dropped, so a document without a root gives an empty list.
    names.clear();
    if (const DOMElement* root = dom.GetRoot())
        for (const DOMElement* element : root->FindChildren(TString(kTagStandardConnection)))
            names.push_back(element->GetAttribute(TString(XMLTokens::attrName)));
}

std::map<TString, const DOMElement*> SalesforceUtils::GetConnectionElementsByName(const DOM& dom) {
    std::map<TString, const DOMElement*> byName;
    if (const DOMElement* root = dom.GetRoot())
        for (const DOMElement* element : root->FindChildren(TString(kTagStandardConnection)))
            byName.emplace(element->GetAttribute(TString(XMLTokens::attrName)), element);
    return byName;
}

void SalesforceUtils::SetRelationFromStandardConnection(const DOMElement& standardConnection,
                                                        SQLRelationEditor& editor) {
    // For "Cases" this adds Case first, then Account as a left join of [Case].[AccountId] with
    // [Account].[Id].
    for (const DOMElement* table : standardConnection.FindChildren(TString(kTagTable)))
        editor.AddTable(table->GetAttribute(TString(XMLTokens::attrName)),
                        QualifiedName::ParseLocal(table->GetAttribute(TString(XMLTokens::attrTable))),
                        JoinType(table->GetAttribute(TString(kAttrJoin))),
                        QualifiedName::ParseLocal(table->GetAttribute(TString(kAttrLeft))),
                        QualifiedName::ParseLocal(table->GetAttribute(TString(kAttrRight))));
}
