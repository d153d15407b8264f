// SAP HANA and SAP BW connections write their variables from document version 8.3 on, without the
// user's answers unless secure information is included, and read them back.

#include "connectors/formatters/DatabaseVariableConnections.h"

#include "FormatterFixture.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DBVariablesDataModelBuilder.h"

namespace {

// Sends a connection with two variables through the SAP HANA and SAP BW writers, parses the text
// again and asserts on the parsed variables, so the checks do not hang on the layout of the XML.
// TwoVariables builds a new but equal collection on each call, which lets a test give one to a
// connection and compare the result with another by value. The parameterised tests run per writer
// and secure setting; the plain ones cover the relation element and the parsers, including what
// these leave alone and what they refuse.
VariablesCollectionRef TwoVariables() {
    return std::make_shared<const Database_VariablesCollection_DataModel>(
        std::vector<Database_Variable_DataModel>{
            {u"REGION", u"Sales region", u"EMEA", u"Where we sell"},
            {u"YEAR",   u"Fiscal year",  u"2020", u""             }
    });
}

// The fixed password is a marker: a test can search the written text for it to see whether secure
// information got out. A null collection may be passed and gives a connection without variables.
RefCntPtr<VariablesConnection> WithVariables(const char16_t* cls, VariablesCollectionRef variables) {
    auto connection = MakeConnection({
        {u"class",    cls      },
        {u"server",   u"h"     },
        {u"password", u"S3cret"}
    });
    connection->SetVariables(std::move(variables));
    return connection;
}

// The variables of the written element, read back.
VariablesCollectionRef WrittenVariables(const TString& text) {
    DOM dom;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(dom.SetFromXMLString(text));
    const DOMElement* variables = dom.FindElement(u"variables");
    // Null means that the text has no variables element, so a caller must check the result before
    // using it.
    return variables ? DBVariablesDataModelBuilder::ParseVariablesDataModel(*variables) : nullptr;
}

// One writer under one secure setting, followed by what is expected of its output.
struct VariablesRow {
    const char* name;
    Writer writer;
    const char16_t* classAttr;
    bool secure;
    // What the written variables keep of the answers and of the user's descriptions.
    bool answers;
    // Separate from the answers because the writers differ here: without secure information the
    // Hana row expects the user's description to be dropped, while the SapBW row expects "Where we
    // sell" to stay.
    bool overrides;
};

class VariableWriters : public ::testing::TestWithParam<VariablesRow> {};

TEST_P(VariableWriters, WriteTheVariablesKeepingWhatTheRowSays) {
    const VariablesRow& row = GetParam();
    WriteOptions options;
    options.secure = row.secure;
    const TString text = WriteConnection(row.writer, *WithVariables(row.classAttr, TwoVariables()), options);
    const VariablesCollectionRef written = WrittenVariables(text);
    // The lines below dereference the result and index into it, so a missing element or a wrong
    // count has to end the test here.
    ASSERT_TRUE(written);
    ASSERT_EQ(written->GetVariableCount(), 2);
    EXPECT_EQ(written->GetVariable(0).name, u"REGION");
    EXPECT_EQ(written->GetVariable(0).description, u"Sales region");
    EXPECT_EQ(written->GetVariable(0).promptResponse, row.answers ? TString(u"EMEA") : TString());
    EXPECT_EQ(written->GetVariable(0).overrideDescription,
              row.overrides ? TString(u"Where we sell") : TString());
    // The password follows the secure setting exactly: present when it is on, absent when it is
    // off.
    EXPECT_EQ(text.contains(u"S3cret"), row.secure);
    EXPECT_EQ(ReadConnectionAttributes(text)[u"server"], u"h");
}

// Three separate reasons for writing no element are tried: a document version below 8.3, a null
// collection and an empty one.
TEST_P(VariableWriters, OlderDocumentsAndConnectionsWithoutVariablesGetNoVariablesElement) {
    const VariablesRow& row = GetParam();
    WriteOptions older;
    older.context = XMLOutputContext(VersionNumber(8, 2, 0));
    EXPECT_FALSE(WriteConnection(row.writer, *WithVariables(row.classAttr, TwoVariables()), older)
                     .contains(u"<variables"));
    // This and the empty case use the default context, with which the test above does get
    // variables, so only the collection can explain the missing element.
    EXPECT_FALSE(WriteConnection(row.writer, *WithVariables(row.classAttr, nullptr)).contains(u"<variables"));
    const auto none = std::make_shared<const Database_VariablesCollection_DataModel>();
    EXPECT_FALSE(WriteConnection(row.writer, *WithVariables(row.classAttr, none)).contains(u"<variables"));
}

INSTANTIATE_TEST_SUITE_P(
    HanaAndSapBW, VariableWriters,
    ::testing::Values(
        VariablesRow{"Hana", &HanaFormatter::OutputConnection, u"saphana", false, false, false},
        VariablesRow{"HanaSecure", &HanaFormatter::OutputConnection, u"saphana", true, true, true},
        VariablesRow{"SapBW", &SapBWFormatter::OutputConnection, u"sapbw", false, false, true},
        VariablesRow{"SapBWSecure", &SapBWFormatter::OutputConnection, u"sapbw", true, true, true}),
    [](const ::testing::TestParamInfo<VariablesRow>& param) { return std::string(param.param.name); });

// MakeConnection gives both connections a relation, so its absence from the SAP BW text is the
// writer's doing.
TEST(VariableWriters, HanaKeepsItsRelationAndSapBWWritesNone) {
    EXPECT_TRUE(WriteConnection(&HanaFormatter::OutputConnection, *WithVariables(u"saphana", TwoVariables()))
                    .contains(u"<relation"));
    EXPECT_FALSE(WriteConnection(&SapBWFormatter::OutputConnection, *WithVariables(u"sapbw", TwoVariables()))
                     .contains(u"<relation"));
}

TEST(VariableParsers, GiveTheParsedVariablesToTheConnection) {
    for (const auto& [cls, parser] : std::vector<std::pair<const char16_t*, DataConnectionParser::Parser>>{
             {u"saphana", &HanaParser::ParseConnection },
             {u"sapbw",   &SapBWParser::ParseConnection}
    }) {
        // A full round trip needs secure information. Without it the answer "EMEA" would come back
        // empty and the comparison at the end would fail.
        WriteOptions secure;
        secure.secure = true;
        Writer writer =
            TString(cls) == u"saphana" ? &HanaFormatter::OutputConnection : &SapBWFormatter::OutputConnection;
        DOM dom;
        ASSERT_TRUE(
            dom.SetFromXMLString(WriteConnection(writer, *WithVariables(cls, TwoVariables()), secure)));
        // The target starts without variables, so whatever it holds afterwards was put there by
        // the parser.
        const auto target = MakeConnection({
            {u"class", cls}
        });
        parser(*dom.GetRoot(), *target);
        ASSERT_TRUE(target->GetVariables());
        EXPECT_EQ(*target->GetVariables(), *TwoVariables());
    }
}

// An absent variables element means no change, not an empty collection: the two variables set
// beforehand must survive the parse.
TEST(VariableParsers, AnElementWithoutVariablesLeavesTheConnectionsVariables) {
    const auto target = WithVariables(u"saphana", TwoVariables());
    DOMElement element(u"connection");
    element.SetAttribute(u"class", u"saphana");
    HanaParser::ParseConnection(element, *target);
    EXPECT_EQ(*target->GetVariables(), *TwoVariables());
}

TEST(VariableParsers, AWrongElementClassOrConnectionIsALogicError) {
    const auto hana = MakeConnection({
        {u"class", u"saphana"}
    });
    DOMElement wrongName(u"datasource");
    wrongName.SetAttribute(u"class", u"saphana");
    EXPECT_THROW(HanaParser::ParseConnection(wrongName, *hana), VeltaraException);
    DOMElement wrongClass(u"connection");
    wrongClass.SetAttribute(u"class", u"sapbw");
    EXPECT_THROW(HanaParser::ParseConnection(wrongClass, *hana), VeltaraException);
    DOMElement sap(u"connection");
    sap.SetAttribute(u"class", u"sapbw");
    // The class attribute is right, but a plain SQLConnection does not derive from
    // DatabaseVariablesConnection, so the connection's type is what gets refused.
    SQLConnection plain(
        {
            {u"class", u"sapbw"}
    },
        nullptr);
    // Caught by hand because EXPECT_THROW would check the type only, and the message matters here
    // too. Its text is compared literally, number included, so rewording it in the parser breaks
    // this test.
    try {
        SapBWParser::ParseConnection(sap, plain);
        ADD_FAILURE() << "a connection without variables was accepted";
    } catch (const VeltaraException& e) {
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"SapBWParser(37): sapConn"));
    }
}

} // namespace
