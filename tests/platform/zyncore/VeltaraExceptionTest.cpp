/*
 * Checks the exception family: a list of messages that can grow at both ends, and a concrete kind
 * that survives cloning, throwing and rethrowing through the base class. The messages are read
 * joined by line feeds, or on one line with the kind in front for the log. The helper functions
 * for logic errors and aborts build their text from source, line and condition. Catch turns a
 * throw into an object that can be examined afterwards.
 */
#include "platform/zyncore/VeltaraException.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zynsys/RefCntPtr.h"

#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives the empty pointer a counted type with a member to reach for; the value itself is not
// checked.
struct Holder : RefCntObject {
    int value = 1;
};

// Runs f, expects it to throw a VeltaraException of exactly the kind given, and returns a copy.
template <class F> std::unique_ptr<VeltaraException> Catch(F&& f) {
    try {
        f();
    } catch (const VeltaraException& e) {
        // The caught object may end with the handler, so a copy is handed out. Clone keeps the
        // concrete kind, which copying through the base reference would slice off.
        return e.Clone();
    }
    // Null means that f returned normally, so callers assert on it before use. An exception of
    // another type is not caught here and passes on to the caller.
    return nullptr;
}

} // namespace

TEST(VeltaraException, MessageStackKeepsOrderAndConcatenatesWithLineFeeds) {
    VeltaraException e(u"first");
    e.StackMessage(u"second");
    e.StackMessageFront(u"zeroth");
    ASSERT_EQ(e.GetMessages().size(), 3u);
    EXPECT_EQ(e.GetMessages().front(), u"zeroth");
    EXPECT_EQ(e.GetMessages().back(), u"second");
    EXPECT_EQ(e.GetConcatenatedMessages(), u"zeroth\nfirst\nsecond");
    EXPECT_EQ(VeltaraException().GetConcatenatedMessages(), u"");
}

TEST(VeltaraException, CollateForLogNamesTheKindAndStaysOnOneLine) {
    // Messages are joined by "; " and a line feed inside a message turns into a space, so {"a",
    // "b\nc"} is logged as "a; b c".
    const struct {
        std::unique_ptr<VeltaraException> e;
        const char16_t* expected;
    } cases[] = {
        {std::make_unique<VeltaraException>(std::vector<TString>{u"a", u"b\nc"}),
         u"VeltaraException: a; b c"                                                                             },
        {std::make_unique<DOMException>(u"bad xml"),                              u"DOMException: bad xml"       },
        {std::make_unique<NoDataException>(u"nothing"),                           u"NoDataException: nothing"    },
        {std::make_unique<VeltaraCancelException>(u"stop"),                       u"VeltaraCancelException: stop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.e->CollateMessagesForLog(), c.expected);
}

TEST(VeltaraException, CloneAndThrowKeepTheMostDerivedKindAndMessages) {
    VeltaraCancelException cancel;
    cancel.StackMessage(u"context");
    // Clone is called through the base on purpose: only a virtual call can give back the cancel
    // kind from here.
    const VeltaraException& asBase = cancel;
    std::unique_ptr<VeltaraException> copy = asBase.Clone();
    EXPECT_NE(dynamic_cast<VeltaraCancelException*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetMessages(), cancel.GetMessages());
    // A plain throw of the dereferenced base pointer would throw the base kind, since throw goes
    // by the static type; Throw goes by the real one.
    EXPECT_THROW(copy->Throw(), VeltaraCancelException);

    const DOMException dom(u"x");
    EXPECT_THROW(static_cast<const VeltaraException&>(dom).Throw(), DOMException);
}

TEST(VeltaraException, IsNotAStandardException) {
    bool caughtAsStd = false;
    bool caughtAsOwn = false;
    try {
        // The inner handler would take anything derived from std::exception. Only because it does
        // not match does the exception reach the outer one, so code that catches just
        // std::exception lets this family through.
        try {
            throw VeltaraException(u"x");
        } catch (const std::exception&) {
            caughtAsStd = true;
        }
    } catch (const VeltaraException&) {
        caughtAsOwn = true;
    }
    EXPECT_FALSE(caughtAsStd);
    EXPECT_TRUE(caughtAsOwn);
}

TEST(VeltaraException, DefaultTextsComeFromTheCatalogue) {
    // A cancel exception made without text takes catalogue entry 43, so comparing with the lookup
    // keeps the test independent of the wording.
    EXPECT_EQ(VeltaraCancelException().GetConcatenatedMessages(), LookupTStr(43));
    EXPECT_FALSE(VeltaraOutOfMemoryException().GetConcatenatedMessages().isEmpty());
    EXPECT_FALSE(VeltaraOutOfMemoryException().GetConcatenatedMessages().startsWith(u"#"));
}

TEST(VeltaraException, LogicAndAbortTextsNameSourceLineAndCondition) {
    // The line number is optional: with 96 the source is followed by "(96)", without it the colon
    // comes directly after the source.
    const struct {
        std::function<void()> f;
        const char16_t* expected;
    } cases[] = {
        {[] { ThrowLogicException(u"modules/x/HanaFormatter", 96, u"elConn"); },
         u"modules/x/HanaFormatter(96): elConn"                                                                    },
        {[] { ThrowAbortException(u"modules/x/TSQLDialect", u"sow != Expression::DSW_INVALID"); },
         u"modules/x/TSQLDialect: sow != Expression::DSW_INVALID"                                                  },
        {[] { ThrowAbortException(u"src/D", 815, u"c"); },                                         u"src/D(815): c"},
    };
    for (const auto& c : cases) {
        auto e = Catch(c.f);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetConcatenatedMessages(), c.expected);
    }
}

TEST(VeltaraException, StackAndRethrowAddsContextAndKeepsTheKind) {
    try {
        try {
            throw NoDataException(u"cause");
        } catch (const VeltaraException& e) {
            // Takes the exception by its base reference, yet what leaves must still match the
            // NoDataException handler below. The new context goes behind the original cause.
            StackExceptionAndRethrow(e, u"while connecting");
        }
        FAIL() << "nothing rethrown";
    } catch (const NoDataException& e) {
        EXPECT_EQ(e.GetConcatenatedMessages(), u"cause\nwhile connecting");
    }
}

TEST(VeltaraException, EmptyRefCntPtrThrowsTheLogicException) {
    RefCntPtr<Holder> empty;
    // The arrow on the empty pointer has to throw before value is read; the cast to void only
    // discards the result.
    auto e = Catch([&] { (void)empty->value; });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->GetConcatenatedMessages().contains(u"RefCntPtr"));
}
