// The Redshift protocol without a server: the connect string for each driver and cluster shape, the
// SSL mode kept as set, the matcher, the single-node probe and its fall-backs, and the foreign keys of
// the trigger catalogue's arguments.
#include "connectors/postgresql/RedShiftProtocol.h"

#include "connectors/postgresql/RedShiftDialect.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Query.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <gtest/gtest.h>

namespace {

const TString kSingleNode(RedShiftConstants::attrSingleNode);
const TString kSSL(DataConnection::attrSSLMode);

// Returns a fixed driver name whatever the flag says, so the connect strings do not depend on the
// drivers installed on the machine running the tests.
class NamedLocator : public RedShiftDriverResolver::DriverLocatorInterface {
public:
    explicit NamedLocator(TString name) : m_name(std::move(name)) {}
    TString LocateDriver(bool) const override { return m_name; }

private:
    TString m_name;
};

// Built afresh for each caller, since the tests and BuildConnectString both modify the map. It
// leaves out the SSL mode and the cluster shape, so tests that need them add them, and carries one
// unknown key that the build has to drop.
ConnectionAttributes BaseAttributes() {
    return {
        {u"class",                              u"redshift"  },
        {TString(DataConnection::attrServer),   u"rs.example"},
        {TString(DataConnection::attrDatabase), u"dev"       },
        {TString(DataConnection::attrUsername), u"ann"       },
        {TString(DataConnection::attrPassword), u"pw"        },
        {TString(DataConnection::attrPort),     u"5439"      },
        {u"unrelated",                          u"dropped"   },
    };
}

class RedShiftProtocolTest : public testing::Test {
protected:
    // The resolver's state is static and outlives a test, so it is cleared on both sides: before,
    // against leftovers of earlier tests, and after, so that the names used here do not leak into
    // later ones.
    void SetUp() override { RedShiftDriverResolver::ResetForTests(); }
    void TearDown() override { RedShiftDriverResolver::ResetForTests(); }

    // Resets the resolver on every call because one test may build several strings, with the
    // driver name coming from the locator each time. The attributes are taken by reference: the
    // build edits them, and tests look at the result afterwards.
    static std::vector<TString> Parts(ConnectionAttributes& attrs, const TString& driver) {
        RedShiftDriverResolver::ResetForTests();
        std::vector<TString> parts;
        RedShiftProtocol::BuildConnectString(attrs, parts, NamedLocator(driver));
        return parts;
    }
};

TEST_F(RedShiftProtocolTest, ConnectStringForAPostgreSQLDriver) {
    ConnectionAttributes attrs = BaseAttributes();
    // The order is part of the expectation, as other tests read the fetch size at index 8 and the
    // SSL mode at index 9. An unset SSL mode is still written, with an empty value.
    EXPECT_EQ(Parts(attrs, u"PostgreSQL Unicode"),
              (std::vector<TString>{u"DRIVER={PostgreSQL Unicode}", u"SERVER=rs.example", u"DATABASE=dev",
                                    u"PORT=5439", u"UID=ann", u"PWD=pw", u"BOOLSASCHAR=0",
                                    u"UseDeclareFetch=1", u"Fetch=1000", u"sslmode="}));
    EXPECT_EQ(attrs.count(u"unrelated"), 0u);
    EXPECT_EQ(attrs[TString(DataConnection::attrDatabase)], TString(u"dev"));
    EXPECT_EQ(attrs.count(kSingleNode), 0u) << "an absent shape stays absent";
}

TEST_F(RedShiftProtocolTest, ConnectStringForAnAmazonDriverBracesThePassword) {
    ConnectionAttributes attrs = BaseAttributes();
    // An empty database leaves its part out altogether, so there are nine parts here instead of
    // ten and the later ones move up by one.
    attrs[TString(DataConnection::attrDatabase)] = u"";
    attrs[TString(DataConnection::attrPassword)] = u"it's";
    // Beyond the braces round the password, the server key changes from SERVER to Servername. The
    // apostrophe passes through unchanged.
    EXPECT_EQ(Parts(attrs, TString(RedShiftConstants::sAmazonDriver64)),
              (std::vector<TString>{u"DRIVER={Amazon Redshift (x64)}", u"Servername=rs.example", u"PORT=5439",
                                    u"UID=ann", u"PWD={it's}", u"BOOLSASCHAR=0", u"UseDeclareFetch=1",
                                    u"Fetch=1000", u"sslmode="}));
}

TEST_F(RedShiftProtocolTest, TheFetchSizeFollowsTheClusterShape) {
    // Absent, empty and "yes" give the small fetch size, and other text, even "maybe", gives the
    // large one. An unknown shape thus gets 1000, the limit that a single node's error message
    // quotes in the probe test.
    const std::pair<std::optional<TString>, const char16_t*> cases[] = {
        {std::nullopt,      u"Fetch=1000" },
        {TString(u""),      u"Fetch=1000" },
        {TString(u"yes"),   u"Fetch=1000" },
        {TString(u"no"),    u"Fetch=10000"},
        {TString(u"maybe"), u"Fetch=10000"},
    };
    for (const auto& [shape, fetch] : cases) {
        ConnectionAttributes attrs = BaseAttributes();
        // Absent and empty are separate cases: a missing optional leaves the key out of the map
        // instead of storing an empty string.
        if (shape)
            attrs[kSingleNode] = *shape;
        // Index 8 holds only with the database part present, which BaseAttributes ensures.
        EXPECT_EQ(Parts(attrs, u"PostgreSQL Unicode")[8], TString(fetch));
    }
}

TEST_F(RedShiftProtocolTest, TheSSLModeIsTrimmedAndNeverWeakened) {
    ConnectionAttributes attrs = BaseAttributes();
    attrs[kSSL] = u"  prefer ";
    EXPECT_EQ(Parts(attrs, u"PostgreSQL Unicode").back(), TString(u"sslmode=prefer"));
    // The trimmed value is also written back to the attributes, so later comparisons of the map
    // see "prefer" without blanks.
    EXPECT_EQ(attrs[kSSL], TString(u"prefer"));
    for (const char16_t* mode : {u"require", u"verify-ca", u"verify-full", u"allow"}) {
        ConnectionAttributes a = BaseAttributes();
        a[kSSL] = mode;
        EXPECT_EQ(Parts(a, u"PostgreSQL Unicode").back(), u"sslmode=" + TString(mode));
    }
    // A mode given through the extras reaches the driver.
    ConnectionAttributes extras = BaseAttributes();
    // The SSL mode from the extras takes the usual slot at index 9, where an unset mode would be
    // empty, and the other extra goes to the end.
    extras[TString(ODBCConstants::attrODBCConnectStringExtras)] = u"sslmode=require;TextAsLongVarchar=1";
    const auto parts = Parts(extras, u"PostgreSQL Unicode");
    EXPECT_EQ(parts[9], TString(u"sslmode=require"));
    EXPECT_EQ(parts.back(), TString(u"TextAsLongVarchar=1"));
}

TEST_F(RedShiftProtocolTest, MatchingIgnoresTheShapeButNotTheClassOrTheSSLMode) {
    ConnectionAttributes a = BaseAttributes();
    ConnectionAttributes b = a;
    b[kSingleNode] = u"yes";
    // First a missing shape is compared with "yes", then "no" with "yes"; neither difference
    // prevents a match.
    EXPECT_TRUE(RedShiftProtocol::MatchesConnectionAttr(a, b));
    a[kSingleNode] = u"no";
    EXPECT_TRUE(RedShiftProtocol::MatchesConnectionAttr(a, b));
    ConnectionAttributes other = b;
    other[u"class"] = u"postgres";
    EXPECT_FALSE(RedShiftProtocol::MatchesConnectionAttr(b, other));
    ConnectionAttributes server = b;
    server[TString(DataConnection::attrServer)] = u"elsewhere";
    EXPECT_FALSE(RedShiftProtocol::MatchesConnectionAttr(b, server));
    // Both copies come from the same map, so the SSL mode is their sole difference. The check runs
    // in both directions because the arguments are ordered.
    ConnectionAttributes allow = a, prefer = a;
    allow[kSSL] = u"allow";
    prefer[kSSL] = u"prefer";
    EXPECT_FALSE(RedShiftProtocol::MatchesConnectionAttr(allow, prefer));
    EXPECT_FALSE(RedShiftProtocol::MatchesConnectionAttr(prefer, allow));
}

// Answers the single-node probe with a count of slices, no row, or an error.
class ProbeProtocol : public Protocol {
public:
    explicit ProbeProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {}
    std::optional<int> slices;
    TString error;
    bool platformError = false;

protected:
    // The fields have a fixed precedence: platformError wins over error, and error over slices.
    // With none of them set, the result is an empty row set.
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override {
        EXPECT_EQ(query.GetQueryString(), TString(u"select count(*) from stv_slices;"));
        if (platformError)
            throw VeltaraException(u"cancelled");
        // The server's text is the second message, behind a general one, so recognising a
        // single-node error means looking past the first.
        if (!error.empty())
            throw DataSourceException(std::vector<TString>{u"Executing the query failed", error});
        std::vector<TupleRef> rows;
        if (slices)
            rows.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{DataValue::MakeInt(*slices)}));
        return MakeRefCnt<BufferedTupleSource>(columns, rows);
    }
};

TEST_F(RedShiftProtocolTest, TheProbeCountsSlicesAndRecognisesSingleNodeErrors) {
    struct Case {
        const char* name;
        std::optional<int> slices;
        const char16_t* error;
        bool platformError;
        bool single;
    };
    // Two slices count as a single node and four do not. A missing row or a failure also counts as
    // one, which is the cautious answer: the small fetch size suits both shapes, while a single
    // node refuses 10000.
    const Case cases[] = {
        {"two slices",       2,            u"",                                                           false, true },
        {"four slices",      4,            u"",                                                           false, false},
        {"32 slices",        32,           u"",                                                           false, false},
        {"no row",           std::nullopt, u"",                                                           false, true },
        {"fetch size",       std::nullopt,
         u"ERROR: Fetch size 10000 exceeds the limit of 1000 for a single node configuration",            false, true },
        {"fetch all",        std::nullopt, u"ERROR:  Fetch ALL is not supported on single-node clusters", false,
         true                                                                                                         },
        {"other error",      std::nullopt, u"ERROR: relation \"stv_slices\" does not exist",              false, true },
        {"platform failure", std::nullopt, u"",                                                           true,  true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto protocol = MakeRefCnt<ProbeProtocol>(BaseAttributes());
        protocol->slices = c.slices;
        protocol->error = c.error;
        protocol->platformError = c.platformError;
        // Created inside the loop so that the message expected below must come from this case and
        // not from an earlier one. It is logged for failing queries too.
        LogCapture log;
        EXPECT_EQ(RedShiftProtocol::IsSingleNode(protocol, BaseAttributes()), c.single);
        EXPECT_TRUE(log.Contains(
            u"RedShiftProtocol::IsSingleNode: running command: 'select count(*) from stv_slices;' "
            u"to determine whether this is a single node instance."));
    }
    // The recognised prefix is case-sensitive: a lower-case "error:" is some other error.
    auto lower = MakeRefCnt<ProbeProtocol>(BaseAttributes());
    lower->error = u"error: Fetch size 10000 exceeds the limit of 1000";
    LogCapture log;
    // The result is true for other errors as well, so it cannot show whether the prefix was
    // recognised. The log lines checked next tell the two paths apart.
    EXPECT_TRUE(RedShiftProtocol::IsSingleNode(lower, BaseAttributes()));
    EXPECT_FALSE(log.Contains(u"Detected single-node instance."));
    EXPECT_FALSE(log.LinesAt(3).empty());
}

TEST_F(RedShiftProtocolTest, TheCustomizationOrCapabilityForcesASingleNodeWithoutProbing) {
    auto protocol = MakeRefCnt<ProbeProtocol>(BaseAttributes());
    // Four slices would make the probe answer false, so a true result below can only come from the
    // forcing.
    protocol->slices = 4;
    ConnectionAttributes attrs = BaseAttributes();
    const TString key =
        DataSourceCapabilityNames::Singleton().GetName(RedShiftProtocol::kCapabilitySingleNode);
    attrs[TString(DataConnection::attrProtocolCustomizations)] = key + u"=yes";
    LogCapture log;
    EXPECT_TRUE(RedShiftProtocol::IsSingleNode(protocol, attrs));
    EXPECT_TRUE(log.Contains(u"RedShiftProtocol::IsSingleNode: Forcing single-node instance optimizations."));
    // Now the capability stands alone: these attributes carry no customization.
    protocol->SetCapability(RedShiftProtocol::kCapabilitySingleNode, true);
    EXPECT_TRUE(RedShiftProtocol::IsSingleNode(protocol, BaseAttributes()));
    // With both switches off, nothing forces the answer any more, and false agrees with the four
    // slices.
    attrs[TString(DataConnection::attrProtocolCustomizations)] = key + u"=no";
    protocol->SetCapability(RedShiftProtocol::kCapabilitySingleNode, false);
    EXPECT_FALSE(RedShiftProtocol::IsSingleNode(protocol, attrs));
}

// Hexadecimal of each argument followed by a zero byte.
TString Arguments(const std::vector<std::string>& args) {
    TString out;
    for (const std::string& arg : args) {
        // Reading unsigned bytes keeps values above 127 from turning negative, and the width of 2
        // pads small ones. The argument "id" becomes 6964, then 00 for its end.
        for (unsigned char c : arg)
            out += TString::number(static_cast<long long>(c), 16, 2, u'0');
        out += u"00";
    }
    return out;
}

TEST_F(RedShiftProtocolTest, ForeignKeysComeFromTheTriggerArguments) {
    // Four leading entries, the constraint name, the two tables and the match type, are followed
    // by column pairs, child before parent. Six arguments therefore hold (6 - 4) / 2 = 1 pair and
    // eight hold 2, with one record for each pair.
    const std::vector<std::string> six = {"fk_orders",   "orders",      "customers",
                                          "UNSPECIFIED", "customer_id", "id"};
    MetadataRecordList records;
    RedShiftProtocol::AppendForeignKeyRecords(Arguments(six), 6, u"orders", u"customers", u"sales", records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetClass(), MetadataRecord::MC_FOREIGN_KEY);
    EXPECT_EQ(records[0].GetRemoteName(), TString(u"fk_orders"));
    EXPECT_EQ(records[0].GetLocalType(), DT_UNKNOWN);
    EXPECT_EQ(records[0].GetLocalName(),
              QualifiedName(std::vector<TString>{u"sales", u"orders", u"customer_id"}));
    EXPECT_EQ(records[0].GetParentName(), QualifiedName(std::vector<TString>{u"sales", u"customers", u"id"}));

    std::vector<std::string> eight = six;
    eight.insert(eight.end(), {"region", "region"});
    // Emptied so that the count below covers this call alone.
    records.clear();
    RedShiftProtocol::AppendForeignKeyRecords(Arguments(eight), 8, u"orders", u"customers", u"sales",
                                              records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].GetLocalName().GetLeafValue(), TString(u"region"));

    records.clear();
    // Five arguments leave a child column without its parent, so there is no complete pair to
    // record.
    RedShiftProtocol::AppendForeignKeyRecords(Arguments({"a", "b", "c", "d", "e"}), 5, u"t", u"r", u"s",
                                              records);
    EXPECT_TRUE(records.empty());
    // Two ways to fail decoding: "zz" is not hexadecimal, and the next call announces six
    // arguments but supplies two. Both leave the list untouched.
    RedShiftProtocol::AppendForeignKeyRecords(u"zz00", 6, u"t", u"r", u"s", records);
    RedShiftProtocol::AppendForeignKeyRecords(Arguments({"a", "b"}), 6, u"t", u"r", u"s", records);
    EXPECT_TRUE(records.empty()) << "arguments that cannot be decoded give no record";
    // Non-ASCII names are UTF-8 bytes.
    RedShiftProtocol::AppendForeignKeyRecords(Arguments({"fk", "x", "y", "z", "caf\xc3\xa9", "id"}), 6, u"t",
                                              u"r", u"s", records);
    ASSERT_EQ(records.size(), 1u);
    // The two bytes c3 a9 must be decoded together as UTF-8 into one character; taken byte by byte
    // they would give two.
    EXPECT_EQ(records[0].GetLocalName().GetLeafValue(), TString(u"caf\u00e9"));
}

} // namespace
