/*
 * Converts a connection's variables between the data model and its XML element, and derives
 * stripped copies of a set. Writing and parsing use the same tag and attribute names, so a full
 * write can be parsed back. The two stripping methods share EditCopy, which leaves the source
 * collection untouched.
 */
#include "platform/zyndata/DBVariablesDataModelBuilder.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/XMLTokens.h"

namespace {

constexpr std::u16string_view kTagVariable = u"variable";
constexpr std::u16string_view kAttrDescription = u"description";
constexpr std::u16string_view kAttrValue = u"value";
constexpr std::u16string_view kAttrOverrideDescription = u"override-description";

void SetIfNotEmpty(DOMElement& element, std::u16string_view name, const TString& value) {
    if (!value.isEmpty())
        element.SetAttribute(TString(name), value);
}

// Collections are handed out as pointers to const, so an edit works on a copied vector wrapped in
// a new collection. A null input gives a null result, and edit is not called.
template <class Edit> VariablesCollectionRef EditCopy(const VariablesCollectionRef& variables, Edit edit) {
    if (!variables)
        return {};
    std::vector<Database_Variable_DataModel> copy = variables->GetVariables();
    for (Database_Variable_DataModel& variable : copy)
        edit(variable);
    return std::make_shared<const Database_VariablesCollection_DataModel>(std::move(copy));
}

} // namespace

void DBVariablesDataModelBuilder::SerializeVariablesDataModel(
    DOMElement& connection, const Database_VariablesCollection_DataModel& variables, bool reduced,
    const XMLOutputContext& context) {
    // The threshold is inclusive: a target of 8.3.0 gets the element, while one of 8.2.0 gets
    // nothing, not even an empty element.
    if (context.GetTargetDocumentVersion() < VersionNumber(8, 3, 0))
        return;
    DOMElement& element = connection.AddChild(TString(XMLTokens::tagVariables));
    for (const Database_Variable_DataModel& variable : variables.GetVariables()) {
        DOMElement& child = element.AddChild(TString(kTagVariable));
        child.SetAttribute(TString(XMLTokens::attrName), variable.name);
        // The name is written before this test and even when empty, so a reduced child is still a
        // variable element with a name attribute.
        if (reduced)
            continue;
        SetIfNotEmpty(child, kAttrDescription, variable.description);
        SetIfNotEmpty(child, kAttrValue, variable.promptResponse);
        SetIfNotEmpty(child, kAttrOverrideDescription, variable.overrideDescription);
    }
}

VariablesCollectionRef DBVariablesDataModelBuilder::ParseVariablesDataModel(const DOMElement& variables) {
    if (variables.GetName() != TString(XMLTokens::tagVariables))
        ThrowLogicException(u"DBVariablesDataModelBuilder", __LINE__,
                            u"variables.GetName() == XMLTokens::tagVariables");
    auto collection = std::make_shared<Database_VariablesCollection_DataModel>();
    // The four texts are passed by position: name, description, answer, override description. The
    // answer is stored in the attribute called value, so this order must stay in step with the
    // model's fields.
    for (const DOMElement* child : variables.FindChildren(TString(kTagVariable)))
        collection->AddVariable({child->GetAttribute(TString(XMLTokens::attrName)),
                                 child->GetAttribute(TString(kAttrDescription)),
                                 child->GetAttribute(TString(kAttrValue)),
                                 child->GetAttribute(TString(kAttrOverrideDescription))});
    return collection;
}

VariablesCollectionRef
DBVariablesDataModelBuilder::SetPromptResponses(const VariablesCollectionRef& variables, bool keep) {
    // With keep true the lambda changes nothing, yet the caller still receives a new collection
    // with equal contents rather than the one passed in.
    return EditCopy(variables, [keep](Database_Variable_DataModel& v) {
        if (!keep)
            v.promptResponse.clear();
    });
}

VariablesCollectionRef
DBVariablesDataModelBuilder::SetOverrideDescription(const VariablesCollectionRef& variables, bool keep) {
    return EditCopy(variables, [keep](Database_Variable_DataModel& v) {
        if (!keep)
            v.overrideDescription.clear();
    });
}
