/*
 * Checks that the exception factories build exceptions with the right category, message text and
 * C++ type, and that building one writes a single log line. A table pairs a lambda that throws
 * with the values expected from it; two tests walk the whole table, one for contents and logging,
 * the other for what(). The remaining tests cover copying, the failure raised when a message
 * identifier is missing from a catalogue, the order of fields in the web response text, and the
 * text form of a UUID. The table is built anew for each test that walks it.
 */
#include "datasync/common/DataSyncExceptionFactory.h"

#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"
#include "datasync/common/UuidText.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace DataSync;

namespace {

// Shorthand for the shared client-side factory. The command-side factory has no such helper and is
// spelled out in the cases that use it.
const DataSyncExceptionFactory& Factory() {
    return DataSyncExceptionFactory::Instance();
}

// Builds an expected text from the client catalogue itself. A case that uses it checks which
// identifier and arguments the factory picked, not the wording; cases with a literal text check
// the wording as well. The default empty list suits messages without placeholders, such as 2, 4
// and 5.
TString ClientText(int id, const std::vector<TString>& arguments = {}) {
    return DataSyncClientMessages::Instance().FormatMessage(id, arguments);
}

// Gives a UUID whose sixteen bytes are all different, 0x00 to 0x0f in order, so that a swapped,
// dropped or repeated byte changes the result. Its text form is
// 00010203-0405-0607-0809-0a0b0c0d0e0f.
boost::uuids::uuid SequentialUuid() {
    boost::uuids::uuid id{};
    // Byte i gets the value i, so byte 10 shows up as 0a in the text. The leading zero of each
    // byte also makes lost padding visible.
    for (std::size_t i = 0; i < id.size(); ++i)
        id.data[i] = static_cast<std::uint8_t>(i);
    return id;
}

// One row of the table. The rows are brace-initialised by position, so the order of these fields
// must match the order of values in Cases().
struct CreatorCase {
    const char* name;
    // Some creators return an exception, which the lambda must throw itself, while the Throw...
    // methods throw on their own. Wrapping both in one callable lets the tests treat them alike.
    std::function<void()> raise; // throws what the creator built
    // The category expected from GetCategory(). Some creators take it as their first argument and
    // others set it themselves, as the web response creator does with 24.
    int category;
    // The complete expected text with all placeholders filled in, compared for equality and not as
    // a fragment. It must not be empty, because the what() test searches for it.
    TString text;
    // Extra checks on the caught exception, which arrives as a base reference. Rows that expect
    // nothing beyond category and text pass an empty lambda rather than an empty std::function,
    // since the test calls this without testing it first and an empty one would throw
    // std::bad_function_call.
    std::function<void(const DataSyncException&)> checkType;
};

// Views a caught exception as the more specific type E, or throws if it is not one. A class
// derived from E is accepted too, because dynamic_cast matches any object that contains E as a
// public base.
template <typename E> const E& As(const DataSyncException& e) {
    // The pointer form of dynamic_cast yields null on a mismatch instead of throwing
    // std::bad_cast, which leaves room for a message naming the actual type.
    const E* typed = dynamic_cast<const E*>(&e);
    // This is thrown while a catch block of the calling test is running, so that block's sibling
    // handlers do not see it. It leaves the test body and GoogleTest reports it as a failure,
    // which also ends the walk through the remaining rows.
    if (!typed)
        throw std::logic_error(std::string("wrong exception type: ") + typeid(e).name());
    // The reference points into the same exception object as e, so it may be used only while that
    // exception is alive, in practice inside the handler.
    return *typed;
}

// Builds the table used by two tests. Each creator appears with its specific arguments and, where
// it has one, in its general form that takes a category, a message identifier and a list of
// arguments. A new creator needs a row here to get the checks on category, text, type, logging and
// what().
std::vector<CreatorCase> Cases() {
    // Lambdas that need this string capture it by value. They are stored in std::function objects
    // that outlive this function, so a reference to the local would dangle by the time a test
    // calls raise.
    const TString curlText = u"Could not resolve host: example.invalid";
    // A throw expression uses the static type of its operand, so the row's type check also covers
    // the declared return type of a creator: one that returned the base class by value would be
    // sliced and fail the cast in As. In the secure storage row with 84 the first argument is the
    // message identifier, and the expected category is 0.
    return {
        {"CreateException, no argument",                                                              [] { throw Factory().CreateException(0, 6); },                          0,
         u"The client name is not defined.",                                                                                                                                                                                                                                                                                            [](const DataSyncException&) {}                                                                   },
        {"CreateException, one argument",                                                             [] { throw Factory().CreateException(7, 51, u"ds"); },                  7,
         u"The data source ds does not exist.",                                                                                                                                                                                                                                                                                         [](const DataSyncException&) {}                                                                   },
        {"CreateException, two arguments",                                                            [] { throw Factory().CreateException(8, 61, u"ds", u"down"); },         8,
         u"Failed to connect to data source: ds due to the following error: down",                                                                                                                                                                                                                                                      [](const DataSyncException&) {}                                                                   },
        {"CreateException, vector",
         [] {
             // Naming the vector type selects the overload that takes a list. Message 120 has two
             // placeholders, filled in order: 300 becomes the lower bound and 10800 the upper one.
             throw Factory().CreateException(18, 120, std::vector<TString>{u"300", u"10800"});
         },                                                                                                                                                                   18,
         u"The check refresh data sources interval is invalid. The allowed range is between: 300 seconds to "
         u"10800 seconds.",                                                                                                                                                                                                                                                                                                             [](const DataSyncException&) {}                                                                   },
        {"ThrowClientIsNotFound",                                                                     [] { Factory().ThrowClientIsNotFound(u"no agent"); },                   3,                          ClientText(2),
         [](const DataSyncException& e) { As<ClientIsNotFoundException>(e); }                                                                                                                                                                                                                                                                                                                                                             },
        {"CreateClientIsUnauthorizedException",
         [] { throw Factory().CreateClientIsUnauthorizedException(u"bad credentials"); },                                                                                     5,                          ClientText(4),
         [](const DataSyncException& e) { As<ClientIsUnauthorizedException>(e); }                                                                                                                                                                                                                                                                                                                                                         },
        {"ThrowClientNameConflict",                                                                   [] { Factory().ThrowClientNameConflict(u"conflict"); },                 6,                          ClientText(5),
         [](const DataSyncException& e) { As<ClientNameConflictException>(e); }                                                                                                                                                                                                                                                                                                                                                           },
        {"CreateConnectionException",                                                                 [curlText] { throw Factory().CreateConnectionException(6, curlText); },
         11,                                                                                                                                                                                              u"Could not connect to Veltara Online due to the following error: " + curlText +
             u" Please try again. Check your internet connectivity and try again. If issue persists, contact "
             u"Veltara Support. ",                                                                                                                                                                                                                                                                                          [](const DataSyncException& e) { EXPECT_EQ(As<DataSyncConnectionException>(e).GetCurlCode(), 6); }},
        {"CreateWebException",                                                                        [curlText] { throw Factory().CreateWebException(60, curlText); },       15,
         u"Failed to perform web http(s) call to Veltara Online due to the following error: " + curlText +
             u" Please try again. Check your internet connectivity and try again. If issue persists, contact "
             u"Veltara Support. ",                                                                                                                                                                                                                                                                                                      [](const DataSyncException& e) { EXPECT_EQ(As<DataSyncWebException>(e).GetCurlCode(), 60); }      },
        {"CreateWebResponseException",
         [] {
             // This overload takes neither a category nor a message identifier; the row expects 24
             // and message 83. The UUID and the number 409 are turned into text and fill the first
             // and third of the six placeholders.
             throw Factory().CreateWebResponseException(SequentialUuid(), u"resp-1", 409, u"Err.CONFLICT",
                                                        u"taken", u"at x");
         },                                                                                                                                                                   24,
         ClientText(83,                                                                                                                                                                                                                                                                                                                 {u"00010203-0405-0607-0809-0a0b0c0d0e0f", u"resp-1", u"409", u"Err.CONFLICT",
                         u"taken", u"at x"}),
         [](const DataSyncException& e) {
             // The cast is done once and its result reused, so a wrong type stops the row here
             // before any field is read. The error message, "taken", is checked only through the
             // full text of the row.
             const auto& r = As<DataSyncWebResponseException>(e);
             // The identifier is compared as a UUID value, not as text, so the exception must keep
             // the original bytes besides the formatted form in its message.
             EXPECT_EQ(r.GetRequestId(), SequentialUuid());
             EXPECT_EQ(r.GetResponseId(), u"resp-1");
             // The code is kept as a number here, whereas the text holds it as the characters 409.
             EXPECT_EQ(r.GetResponseCode(), 409);
             EXPECT_EQ(r.GetErrorId(), u"Err.CONFLICT");
             EXPECT_EQ(r.GetStackTrace(), u"at x");
         }},
        {"CreateRefreshNotAllowedException",
         [] { throw Factory().CreateRefreshNotAllowedException(23, 147, u"uri:ds"); },                                                                                                                                23,
         u"Cannot refresh data source: uri:ds because another refresh task is in progress.",                                                                                                               [](const DataSyncException& e) { As<DataSourceRefreshNotAllowedException>(e); }                                                                                                                                                                                                                                                                                                                                               },
        {"CreateSecureStorageException",                                                                                           [] { throw Factory().CreateSecureStorageException(84, u"denied"); },
         0, u"Failed to read the client credentials because: denied",
         [](const DataSyncException& e) { As<SecureStorageException>(e); }                                                                                                                                                                                                                                                                                                                                                                      },
        {"CreateClientIsNotFoundException, general",
         [] { throw Factory().CreateClientIsNotFoundException(3, 2, {}); },                                                                                                                        3,                                                                                                                               ClientText(2),
         [](const DataSyncException& e) { As<ClientIsNotFoundException>(e); }                                                                                         },
        {"CreateClientIsUnauthorizedException, general",
         [] { throw Factory().CreateClientIsUnauthorizedException(5, 4, {}); },                                                                                                                    5,                                                                                                                           ClientText(4),
         [](const DataSyncException& e) { As<ClientIsUnauthorizedException>(e); }                                                                                             },
        {"CreateClientNameConflictException, general",
         [] { throw Factory().CreateClientNameConflictException(6, 5, {}); },                                                                                                                      6,                                                                                                                             ClientText(5),
         [](const DataSyncException& e) { As<ClientNameConflictException>(e); }                                                                                           },
        {"CreateConnectionException, general",
         [] { throw Factory().CreateConnectionException(11, 66, {u"gone"}); },                                                                                                                              11,
         u"Failed to create the Crewbase connection due to the following error: gone",                                                                                                                         [](const DataSyncException& e) { EXPECT_EQ(As<DataSyncConnectionException>(e).GetCurlCode(), 0); }                                                                                                                                                                                                                                                                                                                                                     },
        {"CreateWebException, general",                                                                                           [] { throw Factory().CreateWebException(15, 80, {u"t"}); },                                                                                                                                     15,
         ClientText(80, {u"t"}),
         [](const DataSyncException& e) { EXPECT_EQ(As<DataSyncWebException>(e).GetCurlCode(), 0); }},
        {"CreateWebResponseException, general",
         [] {
             // The general form takes category 25 and message 82 from the caller, unlike the fixed
             // pair above. The two list items fill the response code and response message of the
             // text only; they are not parsed into fields.
             throw Factory().CreateWebResponseException(25, 82, {u"500", u"oops"});
         },                                                                       25,                                                             ClientText(82,                                                                                                                                                                                                                                                                                                                             {u"500", u"oops"}),
         [](const DataSyncException& e) {
             // With the general form there is no source for the response details, so each field
             // must hold its default. The text still contains 500, but the numeric code does not.
             const auto& r = As<DataSyncWebResponseException>(e);
             // A nil UUID has sixteen zero bytes, which marks the request identifier as not given.
             EXPECT_TRUE(r.GetRequestId().is_nil());
             // Zero shows that the creator did not try to read a code from the argument "500".
             EXPECT_EQ(r.GetResponseCode(), 0);
             EXPECT_TRUE(r.GetResponseId().empty() && r.GetErrorId().empty() && r.GetStackTrace().empty());
         }},
        {"CreateRefreshNotAllowedException, general",
         [] { throw Factory().CreateRefreshNotAllowedException(23, 147, std::vector<TString>{u"u"}); },                                                                                                                                                                   23,
         ClientText(147,                                                                                                                                                                                                                                                                               {u"u"}),
         [](const DataSyncException& e) { As<DataSourceRefreshNotAllowedException>(e); }},
        {"CreateSecureStorageException, general",
         [] { throw Factory().CreateSecureStorageException(0, 109, {u"full"}); },                                                                                                                                             0,
         u"Failed to write the client credentials because: full",                                                                                                                                                                                                                                             [](const DataSyncException& e) { As<SecureStorageException>(e); }                                                                                                                                                                                                                                                                                                        },
        {"Command CreateException, no argument",
         [] { throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 155); },                                                                                                             16,
         u"The project name is not defined.",[](const DataSyncException& e) { As<DataSyncCommandException>(e); }},
        {"Command CreateException, one argument",
         [] { throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 8, u"bogus"); },                                                                                                                                 16,
         u"The command type: bogus is not supported.",                                                                                                                                                                                                                                                               [](const DataSyncException& e) { As<DataSyncCommandException>(e); }                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                },
        {"Command CreateException, two arguments",
         [] { throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 154, u"--x", u"login"); },
         16,                                                                               u"The parameter: --x is not supported by command: login",
         [](const DataSyncException& e) { As<DataSyncCommandException>(e); }},
        {"Command CreateException, vector",
         [] {
             // The command factory looks identifiers up in the command catalogue, where 157 is
             // defined and the client catalogue has no entry. The list has one item, and -1 is
             // passed as text, so the sign appears unchanged in the message. All four command rows
             // expect the command exception type.
             throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 157,
                                                                               std::vector<TString>{u"-1"});
         },                                                                                                        16,                                                                                                                             u"The timeout: -1 is not positive.",
         [](const DataSyncException& e) { As<DataSyncCommandException>(e); }                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                   },
    };
}

} // namespace

// Runs each row and compares category, text, type and log output. The table, including the
// expected texts made with ClientText, is complete before the first log capture exists, so
// building it cannot add to the counted lines.
TEST(DataSyncExceptionFactory, EachCreatorGivesItsCategoryTextAndTypeAndLogsOneErrorLine) {
    for (const CreatorCase& c : Cases()) {
        // Adds the row name to any failure reported below, which is needed because all rows share
        // the same assertion lines.
        SCOPED_TRACE(c.name);
        // Declared inside the loop and before raise, so that the count of one applies to a single
        // row and includes what the creator logs.
        LogCapture log;
        try {
            c.raise();
            // Reached only if raise returns normally. ADD_FAILURE records the failure without
            // leaving the test, so the later rows still run.
            ADD_FAILURE() << "nothing thrown";
        } catch (const DataSyncException& e) {
            EXPECT_EQ(e.GetCategory(), c.category);
            // Both sides are converted to std::string, which GoogleTest prints as readable
            // characters when they differ.
            EXPECT_EQ(e.GetText().toStdString(), c.text.toStdString());
            // Must run inside the handler, because the exception object is destroyed when the
            // handler ends. A wrong type makes this call throw, so the log is then not examined.
            c.checkType(e);
            const auto lines = log.Lines();
            // A fatal assertion, since the next lines index element 0, which would be out of range
            // with an empty log. It also fails on two lines, for example if a creator logged once
            // and a Throw... method logged again.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].severity, 4);
            // The logged text equals the exception text exactly. Details kept only in fields, such
            // as the curl code, therefore do not appear in the line.
            EXPECT_EQ(lines[0].text, e.GetText());
        }
    }
}

// Pins down that what() does not reveal the message; callers have to use GetText(). Code that
// catches std::exception and prints what() gets only the standard library's generic string.
TEST(DataSyncExceptionFactory, WhatDoesNotReturnTheText) {
    for (const CreatorCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        try {
            // Nothing is asserted if this returns normally; the preceding test is the one that
            // reports a row that does not throw.
            c.raise();
        } catch (const DataSyncException& e) {
            const std::string what = e.what();
            // The text must not occur anywhere in what(), not even as a part. An empty text would
            // be found at position 0 and fail, so this relies on each row having a non-empty one.
            EXPECT_EQ(what.find(e.GetText().toStdString()), std::string::npos);
            // The string of a plain std::exception is chosen by the implementation and differs
            // between standard libraries, so it is obtained at run time and not written as a
            // literal.
            EXPECT_EQ(what, std::exception().what());
        }
    }
}

// Throwing a named exception object or catching by value copies it, so a copy must carry the base
// data, category and text, as well as the fields of the derived class.
TEST(DataSyncExceptionFactory, CopiesKeepCategoryTextAndFields) {
    // The variable has the exact derived type. Declaring it as DataSyncException would slice off
    // the response fields that are compared below.
    const DataSyncWebResponseException original =
        Factory().CreateWebResponseException(SequentialUuid(), u"r", 500, u"e", u"m", u"s");
    const DataSyncWebResponseException copy = original;
    // The category 24 was not passed in above; it comes from the creator and must survive the
    // copy.
    EXPECT_EQ(copy.GetCategory(), 24);
    EXPECT_EQ(copy.GetText(), original.GetText());
    EXPECT_EQ(copy.GetRequestId(), SequentialUuid());
    EXPECT_EQ(copy.GetResponseCode(), 500);
}

// When an identifier is missing, the exception that arrives is the catalogue's own and not the one
// the factory was asked for. One capture spans both attempts, so a line logged by either of them
// would fail the last check.
TEST(DataSyncExceptionFactory, CatalogueFailuresAreRaisedUnlogged) {
    LogCapture log;
    try {
        // The client catalogue has no 114, so the call itself throws while its operand is
        // evaluated and the outer throw never happens. Either way an exception leaves the try
        // block, so no check for a missing throw is needed.
        throw Factory().CreateException(0, 114); // a command-catalogue identifier
    } catch (const DataSyncException& e) {
        // The requested category is also 0 here, so this value alone would not tell the two
        // exceptions apart; the text in the next check does.
        EXPECT_EQ(e.GetCategory(), 0);
        EXPECT_EQ(e.GetText(), u"ERROR: 114<unable to retrieve message format>");
    }
    try {
        // Category 16 is requested, but identifier 0 is absent from the command catalogue, so the
        // lookup fails before a command exception can be built.
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16,
                                                                          0); // a client-catalogue identifier
    } catch (const DataSyncCommandException&) {
        // The handler for the derived type has to come first. After the base handler it could not
        // be reached, and a command exception would be taken for the catalogue's failure.
        ADD_FAILURE() << "the catalogue's own failure is a plain DataSyncException";
    } catch (const DataSyncException& e) {
        EXPECT_EQ(e.GetText(), u"ERROR: 0<unable to retrieve message format>");
    }
    // Only exceptions that a factory really builds are logged; a failed lookup leaves no line.
    EXPECT_TRUE(log.Lines().empty());
}

// Checks the start of the variable part of message 83, where the request identifier precedes the
// response identifier and the code.
TEST(DataSyncExceptionFactory, RequestIdComesFirstInTheResponseText) {
    // Empty strings are accepted for the optional details. Their labels stay in the text with
    // nothing after them, which gives "ResponseId: , " in the expected fragment.
    const auto e = Factory().CreateWebResponseException(SequentialUuid(), u"", 404, u"", u"", u"");
    // Find returns -1 when the fragment is absent, so any other value means that it was found. The
    // fixed sentences before the fragment are not compared here.
    EXPECT_NE(
        e.GetText().Find(u"RequestId: 00010203-0405-0607-0809-0a0b0c0d0e0f, ResponseId: , ResponseCode: 404"),
        -1);
}

// The sixteen bytes are written in storage order in groups of 4, 2, 2, 2 and 6, two hexadecimal
// digits per byte, giving 36 characters with the hyphens.
TEST(UuidText, WritesLowerCaseHexGroupedEightFourFourFourTwelve) {
    // The bytes below 0x10 show that each keeps its leading zero, and 0a to 0f that the letters
    // are lower case.
    EXPECT_EQ(UuidToTString(SequentialUuid()), u"00010203-0405-0607-0809-0a0b0c0d0e0f");
    boost::uuids::uuid id{};
    // Fills the bytes with 0xf0 to 0xff; the last index, 15, gives exactly 0xff, so the cast loses
    // nothing. With the top bit set, a conversion through a signed type would show up as extra f
    // digits.
    for (std::size_t i = 0; i < id.size(); ++i)
        id.data[i] = static_cast<std::uint8_t>(0xf0 + i);
    EXPECT_EQ(UuidToTString(id), u"f0f1f2f3-f4f5-f6f7-f8f9-fafbfcfdfeff");
    // A nil UUID is written out in full and not as an empty text.
    EXPECT_EQ(UuidToTString(boost::uuids::uuid{}), u"00000000-0000-0000-0000-000000000000");
}
