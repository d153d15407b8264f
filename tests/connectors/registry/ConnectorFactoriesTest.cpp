/*
 * Exercises the templates that build connections and protocols, using fake classes that count
 * their allocations and creators that record what they were given. SetUp registers the fake
 * connection class, a test calls a factory or choice template with attributes, and the static
 * Counts and Seen then show which creator ran, with which attributes, on which thread and with how
 * many connections alive. The later tests cover the hooks that stand in for connectors not yet
 * built: most throw an error naming what is absent, a few return a harmless answer.
 */
#include "connectors/registry/ConnectorFactories.h"

#include "connectors/registry/PendingHook.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/RegisterDataSources.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

const TString kClass = u"fake-class";

// Counts live objects and the memory handed out for them, to see that a failed construction leaves
// nothing behind.
struct Counts {
    // Both fakes add to the same two memory counters, while liveConnections follows FakeConnection
    // alone. SetUp zeroes the memory counters but not liveConnections, so a connection that a test
    // leaks would disturb the checks of later tests.
    static inline int allocations = 0;
    static inline int frees = 0;
    static inline int liveConnections = 0;
};

class FakeConnection : public DataConnection {
public:
    // The throw comes before the increment. The destructor does not run for an object whose
    // constructor threw, so counting first would leave liveConnections one too high.
    explicit FakeConnection(const ConnectionAttributes& attrs) : DataConnection(attrs) {
        if (LookupString(attrs, u"fail") == TString(u"yes"))
            throw std::runtime_error("constructor failed");
        ++Counts::liveConnections;
    }
    ~FakeConnection() override { --Counts::liveConnections; }

    // When a constructor throws, the new expression itself calls the matching class-level operator
    // delete. Counting in this pair therefore sees the release of a half-built object, which the
    // destructor could not show.
    static void* operator new(std::size_t size) {
        ++Counts::allocations;
        return ::operator new(size);
    }
    static void operator delete(void* p) {
        ++Counts::frees;
        ::operator delete(p);
    }
};

class FakeProtocol : public Protocol {
public:
    explicit FakeProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {
        if (LookupString(attrs, u"fail") == TString(u"yes"))
            throw std::runtime_error("constructor failed");
    }
    static void* operator new(std::size_t size) {
        ++Counts::allocations;
        return ::operator new(size);
    }
    static void operator delete(void* p) {
        ++Counts::frees;
        ::operator delete(p);
    }
};

// What the last creator saw.
struct Seen {
    // The creators are passed as template arguments and cannot carry state of their own, so they
    // report through statics. SetUp clears creator and attrs; the other two keep their old value
    // until a creator runs again.
    static inline TString creator;
    static inline ConnectionAttributes attrs;
    static inline int liveConnectionsDuringCreate = -1;
    static inline std::thread::id thread;
};

// Records before it constructs, so the values are there even if FakeProtocol throws. The
// attributes are copied, which lets a test compare what the creator received with what the caller
// passed in.
template <const char16_t* Name> ProtocolRef RecordingCreator(const ConnectionAttributes& attrs) {
    Seen::creator = Name;
    Seen::attrs = attrs;
    Seen::liveConnectionsDuringCreate = Counts::liveConnections;
    Seen::thread = std::this_thread::get_id();
    return ProtocolRef(new FakeProtocol(attrs));
}
// Named arrays are needed because a string literal cannot be passed for a pointer template
// parameter.
constexpr char16_t kFirst[] = u"first";
constexpr char16_t kSecond[] = u"second";
constexpr Protocol::Creator kFirstCreator = RecordingCreator<kFirst>;
constexpr Protocol::Creator kSecondCreator = RecordingCreator<kSecond>;

// Deriving from RegisterDataSources gives the tests a way to call RegisterConnectionImpl with a
// factory and null for the last two arguments.
class Registrar : public RegisterDataSources {
public:
    void Register(const TString& cls, ConnectionFactory factory) {
        RegisterConnectionImpl(cls, factory, nullptr, nullptr);
    }
};

class ConnectorFactoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataSources::ResetForTests();
        // NativeChoiceCreator first makes a connection of the class named in the attributes, so
        // kClass must have a factory or those tests would end in a DataSourceException.
        Registrar().Register(kClass, CreateConnectionOf<FakeConnection>);
        Counts::allocations = Counts::frees = 0;
        Seen::creator.clear();
        Seen::attrs.clear();
    }
    void TearDown() override { RegisterDataSources::ResetForTests(); }
};

TEST_F(ConnectorFactoriesTest, FactoryReturnsTheConnectionHoldingOneReference) {
    RefCntPtr<DataConnection> connection = CreateConnectionOf<FakeConnection>({
        {u"class", kClass}
    });
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->GetRefCount(), 1);
    EXPECT_NE(dynamic_cast<FakeConnection*>(connection.get()), nullptr);
    EXPECT_EQ(connection->GetConnectionAttribute(u"class"), kClass);
    // The count of one checked above means this drops the last reference and destroys the object.
    // A factory that took an extra reference would leave frees at 0 here.
    connection.Reset();
    EXPECT_EQ(Counts::frees, 1);
}

// Each of the three calls allocates once, throws in the constructor body and gives the block back,
// which makes 3 allocations and 3 frees. The exception type is checked as well, so a factory that
// wrapped the error would fail.
TEST_F(ConnectorFactoriesTest, ThrowingConstructorsGiveTheirMemoryBackAndPassTheException) {
    const ConnectionAttributes failing = {
        {u"class", kClass},
        {u"fail",  u"yes"}
    };
    EXPECT_THROW(CreateConnectionOf<FakeConnection>(failing), std::runtime_error);
    EXPECT_THROW(CreateProtocolOf<FakeProtocol>(failing), std::runtime_error);
    EXPECT_THROW(CreateProtocolFromCopy<FakeProtocol>(failing), std::runtime_error);
    EXPECT_EQ(Counts::allocations, 3);
    EXPECT_EQ(Counts::frees, 3);
}

TEST_F(ConnectorFactoriesTest, ProtocolCreatorsReturnOneReference) {
    for (Protocol::Creator creator : {CreateProtocolOf<FakeProtocol>, CreateProtocolFromCopy<FakeProtocol>}) {
        const ConnectionAttributes attrs = {
            {u"class", kClass}
        };
        ProtocolRef protocol = creator(attrs);
        ASSERT_TRUE(protocol);
        EXPECT_EQ(protocol->GetRefCount(), 1);
        EXPECT_EQ(protocol->GetConnectionAttribute(u"class"), kClass);
    }
}

struct NativeChoiceCase {
    const char* name;
    const char16_t* nativeAttribute; // null: absent
    const char16_t* customizations;  // null: absent
    TString expectedCreator;
    TString expectedNativeAttribute;
};

// The rows spell out the rule. A customization that is present and not empty decides, otherwise
// the attribute does; "no" picks the first creator and anything else, absence included, picks the
// second. The creator receives the attribute rewritten to match: "no" with the customization
// "banana" gives the second creator and "yes", and "maybe" with no customization also becomes
// "yes".
TEST_F(ConnectorFactoriesTest, NativeChoiceFollowsTheCustomizationThenTheAttribute) {
    // clang-format off
    const NativeChoiceCase cases[] = {
        {"neither set: ODBC",                  nullptr,  nullptr,                                kSecond, u"yes"},
        {"attribute no: OLE DB",               u"no",    nullptr,                                kFirst,  u"no"},
        {"attribute yes: ODBC",                u"yes",   nullptr,                                kSecond, u"yes"},
        {"unexpected attribute: ODBC",         u"maybe", nullptr,                                kSecond, u"yes"},
        {"customization no beats yes",         u"yes",   u"CAP_ODBC_USE_NATIVE_PROTOCOL=no",     kFirst,  u"no"},
        {"customization yes beats no",         u"no",    u"CAP_ODBC_USE_NATIVE_PROTOCOL=yes",    kSecond, u"yes"},
        {"unexpected customization: ODBC",     u"no",    u"CAP_ODBC_USE_NATIVE_PROTOCOL=banana", kSecond, u"yes"},
        {"empty customization: the attribute", u"no",    u"CAP_ODBC_USE_NATIVE_PROTOCOL=",       kFirst,  u"no"},
        {"other customizations are ignored",   u"no",    u"CAP_SOMETHING_ELSE=yes",              kFirst,  u"no"},
    };
    // clang-format on
    for (const NativeChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionAttributes attrs = {
            {u"class", kClass}
        };
        if (c.nativeAttribute)
            attrs[TString(DataConnection::attrNativeODBCProtocol)] = c.nativeAttribute;
        if (c.customizations)
            attrs[TString(DataConnection::attrProtocolCustomizations)] = c.customizations;
        // The choice rewrites the native attribute for the creator, so it has to work on its own
        // copy. This snapshot shows that the caller's map stays as it was.
        const ConnectionAttributes before = attrs;

        ProtocolRef protocol = NativeChoiceCreator<kFirstCreator, kSecondCreator>(attrs);

        ASSERT_TRUE(protocol);
        EXPECT_EQ(Seen::creator, c.expectedCreator);
        EXPECT_EQ(LookupString(Seen::attrs, TString(DataConnection::attrNativeODBCProtocol)),
                  c.expectedNativeAttribute);
        EXPECT_EQ(attrs, before) << "the caller's attributes must not change";
        // A connection of the class was made first and was still alive when the protocol was made.
        EXPECT_EQ(Seen::liveConnectionsDuringCreate, 1);
        // The connection made for the choice is released by now, although the protocol is still
        // held.
        EXPECT_EQ(Counts::liveConnections, 0);
    }
}

TEST_F(ConnectorFactoriesTest, NativeChoiceOfAClassWithoutConnectionFailsBeforeAnyProtocol) {
    const ConnectionAttributes attrs = {
        {u"class", u"unregistered"}
    };
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((NativeChoiceCreator<kFirstCreator, kSecondCreator>(attrs)), DataSourceException);
    // SetUp cleared the name, so an empty one proves that neither creator ran.
    EXPECT_TRUE(Seen::creator.empty());
}

// Each case carries a customization of "no" that would pick the first creator under the native
// choice. Here the attribute alone decides: "yes" and an absent attribute both give the second
// creator, and the absent one is filled in as "yes".
TEST_F(ConnectorFactoriesTest, MySQLChoiceIgnoresTheCustomizationAndMakesNoConnection) {
    struct Case {
        const char16_t* nativeAttribute;
        TString expectedCreator;
        TString expectedNativeAttribute;
    };
    for (const Case& c : {
             Case{u"no",   kFirst,  u"no" },
             Case{u"yes",  kSecond, u"yes"},
             Case{nullptr, kSecond, u"yes"}
    }) {
        // A class without a connection: the MySQL choice must not ask for one.
        ConnectionAttributes attrs = {
            {u"class",                                            u"unregistered"                   },
            {TString(DataConnection::attrProtocolCustomizations), u"CAP_ODBC_USE_NATIVE_PROTOCOL=no"}
        };
        if (c.nativeAttribute)
            attrs[TString(DataConnection::attrNativeODBCProtocol)] = c.nativeAttribute;
        const ConnectionAttributes before = attrs;
        ASSERT_TRUE((MySQLChoiceCreator<kFirstCreator, kSecondCreator>(attrs)));
        EXPECT_EQ(Seen::creator, c.expectedCreator);
        EXPECT_EQ(LookupString(Seen::attrs, TString(DataConnection::attrNativeODBCProtocol)),
                  c.expectedNativeAttribute);
        EXPECT_EQ(attrs, before);
    }
}

// Only the exact local value picks the first creator. An absent, empty or SharePoint location
// falls through to the second.
TEST_F(ConnectorFactoriesTest, LocationChoiceOpensOnlyLocalWorkbooksLocally) {
    struct Case {
        const char16_t* location;
        TString expectedCreator;
    };
    // The location travels as a bare pointer and is read up to its terminator, so a constant used
    // with data() must be null-terminated.
    for (const Case& c : {
             Case{nullptr,                                     kSecond},
             Case{GeminiConstants::valueLocalExcelAttr.data(), kFirst },
             Case{GeminiConstants::valueSharePointAttr.data(), kSecond},
             Case{u"",                                         kSecond}
    }) {
        ConnectionAttributes attrs = {
            {u"class", kClass}
        };
        if (c.location)
            attrs[TString(GeminiConstants::attrGeminiExcelLocation)] = c.location;
        ASSERT_TRUE((LocationChoiceCreator<kFirstCreator, kSecondCreator>(attrs)));
        EXPECT_EQ(Seen::creator, c.expectedCreator);
    }
}

// Without the attribute the creator runs on the calling thread, with "yes" on another one.
// Seen::thread is read without a lock, which works because the wrapper returns the finished
// protocol, so the creator's writes are done by then.
TEST_F(ConnectorFactoriesTest, WrapperRunsTheCreatorOnAWorkerWhenTheAttributesAskForIt) {
    ConnectionAttributes attrs = {
        {u"class", kClass}
    };
    ASSERT_TRUE(ConstructProtocol<kFirstCreator>(attrs));
    EXPECT_EQ(Seen::thread, std::this_thread::get_id());

    attrs[TString(DataConnection::attrThreadSession)] = TString(DataConnection::valueYesAttr);
    ASSERT_TRUE(ConstructProtocol<kFirstCreator>(attrs));
    EXPECT_NE(Seen::thread, std::this_thread::get_id());

    // A protocol that always connects on a worker ignores the attribute.
    ASSERT_TRUE((ConstructProtocolWith<kSecondCreator, &AlwaysConnectOnThread>({
        {u"class", kClass}
    })));
    // These attributes do not ask for a thread, so the move to a worker comes from the
    // AlwaysConnectOnThread argument alone.
    EXPECT_NE(Seen::thread, std::this_thread::get_id());
}

TEST_F(ConnectorFactoriesTest, WrapperPassesTheCreatorsFailureUnchanged) {
    const ConnectionAttributes attrs = {
        {u"class", kClass},
        {u"fail",  u"yes"}
    };
    EXPECT_THROW(ConstructProtocol<CreateProtocolOf<FakeProtocol>>(attrs), std::runtime_error);
    // Compares the two counters with each other and not with a number: what matters is that
    // nothing stays allocated, however many objects the wrapper makes.
    EXPECT_EQ(Counts::allocations, Counts::frees);
}

TEST_F(ConnectorFactoriesTest, PendingConnectorFailsNamingWhatIsMissing) {
    Registrar().Register(u"later", PendingHook::Connection<u"LaterConnection">);
    try {
        DataConnectionFactory::CreateConnection({
            {u"class", u"later"}
        });
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "a pending connector must not make a connection";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnsupportedPlatform);
        const TString text = e.CollateMessagesForLog();
        // The text has to name both the absent part and the class in quotes, so that a log line
        // alone tells which connector is meant. The class is also stored as an attribute of the
        // exception for code that does not parse text.
        EXPECT_TRUE(text.contains(u"not available yet")) << text.toStdString();
        EXPECT_TRUE(text.contains(u"LaterConnection")) << text.toStdString();
        EXPECT_TRUE(text.contains(u"\"later\"")) << text.toStdString();
        EXPECT_EQ(e.GetAttribute(DataSourceException::attrClass), TString(u"later"));
    }
}

} // namespace

namespace {

TEST(PendingHook, StandInsThatMustNotFailAnswerSafely) {
    // A pooled protocol is matched by the platform's base rule until the named matcher exists.
    const ConnectionAttributes a = {
        {u"class",  u"later"},
        {u"server", u"db1"  }
    };
    const ConnectionAttributes b = {
        {u"class",  u"later"},
        {u"server", u"db2"  }
    };
    EXPECT_TRUE(PendingHook::Matcher<u"LaterProtocol::MatchesConnectionAttr">(a, a));
    EXPECT_EQ(PendingHook::Matcher<u"LaterProtocol::MatchesConnectionAttr">(a, b),
              ProtocolBase::MatchesConnectionAttr(a, b));
    EXPECT_NO_THROW(PendingHook::ExtDestructor<u"LaterProtocol::Release">());
    EXPECT_FALSE(PendingHook::OptionGetter<u"LaterConnection::DriverSupportsIt">());
    // Everything else fails clearly.
    ConnectionAttributes attrs = a;
    EXPECT_THROW(PendingHook::Normaliser<u"LaterProtocol::NormalizeConnectionInfo">(attrs),
                 DataSourceException);
    EXPECT_THROW(PendingHook::KeychainExtractor<u"LaterConnection::ExtractKeychainAttributes">(attrs),
                 DataSourceException);
    // Both hooks take the map and throw; neither may have changed it on the way out.
    EXPECT_EQ(attrs, a);
}

} // namespace
