/*
 * Pins down how a data-source exception carries its type, messages, query and attributes. The
 * first tests convert types to and from names and numeric codes, with General as the fallback. The
 * later ones follow a filled exception into its log text, through a clone thrown from a base
 * reference, and through a rethrow that adds a message. In the last two the catch clause names the
 * derived class, so losing the concrete type on the way fails the test.
 */
#include "platform/zyndata/DataSourceException.h"

#include <gtest/gtest.h>

// Codes are walked from 0 up to the count, so a newly added type is covered without editing the
// test. An unrecognised name decodes to General, so a type whose name the decoder does not know
// fails the comparison unless it is General itself.
TEST(DataSourceException, TypeNamesRoundTripForEveryType) {
    for (int code = 0; code < kDataSourceExceptionTypeCount; ++code) {
        const auto type = static_cast<DataSourceExceptionType>(code);
        const TString name = DataSourceException::GetTypeName(type);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(DataSourceException::DecodeTypeName(name), type) << name.toStdString();
    }
}

// Surrounding spaces and letter case are ignored, and a decimal code works in place of a name. A
// number must fill the whole text: "3x" is not read as 3. Unusable text gives General instead of
// throwing.
TEST(DataSourceException, DecodeTypeNameAcceptsCaseAndCodesAndFallsBackToGeneral) {
    const struct {
        const char16_t* text;
        DataSourceExceptionType expected;
    } cases[] = {
        {u"unabletoconnect",  DataSourceExceptionType::UnableToConnect        },
        {u" ConnectionLost ", DataSourceExceptionType::ConnectionLost         },
        {u"19",               DataSourceExceptionType::InsufficientPermissions},
        {u"0",                DataSourceExceptionType::IncorrectPassword      },
        {u"36",               DataSourceExceptionType::General                },
        {u"-1",               DataSourceExceptionType::General                },
        {u"3x",               DataSourceExceptionType::General                },
        {u"",                 DataSourceExceptionType::General                },
        {u"NoSuchType",       DataSourceExceptionType::General                },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataSourceException::DecodeTypeName(c.text), c.expected) << TString(c.text).toStdString();
}

TEST(DataSourceException, SetTypeByCodeKeepsKnownCodesOnly) {
    DataSourceException e(u"x");
    EXPECT_EQ(e.Type(), DataSourceExceptionType::General);
    e.SetType(2);
    EXPECT_EQ(e.GetType(), DataSourceExceptionType::NoDriver);
    EXPECT_EQ(e.GetTypeCode(), 2);
    // The type is NoDriver at this point, so getting General back shows that an unknown code
    // resets the type and does not leave the earlier one standing.
    e.SetType(99);
    EXPECT_EQ(e.GetType(), DataSourceExceptionType::General);
}

TEST(DataSourceException, LogTextShowsTypeAndQueryButNoAttributes) {
    DataSourceException e(u"Syntax error", DataSourceExceptionType::InvalidQuery);
    e.StackMessage(u"while running");
    e.SetQueryString(u"SELECT *\nFROM t");
    // The expected log line below has neither this value nor its key, because attributes are left
    // out of the log text. They remain readable through GetAttribute.
    e.SetAttribute(u"password", u"S3cr3t!");
    e.SetAttribute(DataSourceException::attrClass, u"postgres");
    // Messages are joined with "; " in the order they were added, and the line break in the query
    // becomes a space, which keeps the entry on one line.
    EXPECT_EQ(
        e.CollateMessagesForLog(),
        u"DataSourceException (type 14 InvalidQuery): Syntax error; while running; query: SELECT * FROM t");
    EXPECT_EQ(e.GetAttribute(DataSourceException::attrClass), u"postgres");
    EXPECT_EQ(e.GetAttribute(u"absent"), u"");

    // With no query set, the "query:" part is dropped entirely.
    DataSourceException noQuery(u"lost", DataSourceExceptionType::ConnectionLost);
    EXPECT_EQ(noQuery.CollateMessagesForLog(), u"DataSourceException (type 1 ConnectionLost): lost");
}

TEST(DataSourceException, CloneAndThrowKeepTypeQueryAndAttributes) {
    DataSourceException e(u"denied", DataSourceExceptionType::InsufficientPermissions);
    e.SetQueryString(u"q");
    e.SetAttribute(DataSourceException::attrRepresentative, u"r");
    // Cloning through the base type checks that Clone and Throw work on the object's real class; a
    // copy sliced to the base would miss the catch below.
    const VeltaraException& base = e;
    try {
        base.Clone()->Throw();
    } catch (const DataSourceException& caught) {
        EXPECT_EQ(caught.GetType(), DataSourceExceptionType::InsufficientPermissions);
        EXPECT_EQ(caught.GetQueryString(), u"q");
        EXPECT_EQ(caught.GetAttribute(DataSourceException::attrRepresentative), u"r");
        EXPECT_EQ(caught.GetConcatenatedMessages(), u"denied");
        return;
    }
    FAIL() << "not thrown as DataSourceException";
}

TEST(DataSourceException, StackAndRethrowKeepsTheType) {
    try {
        try {
            throw DataSourceException(u"refused", DataSourceExceptionType::UnableToConnect);
        } catch (const VeltaraException& e) {
            // The inner handler sees just the base class, yet the outer one must still catch the
            // derived type, now with two messages: "refused" and this one.
            StackExceptionAndRethrow(e, u"Unable to connect to the server \"db\".");
        }
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
        EXPECT_EQ(e.GetMessages().size(), 2u);
        return;
    }
    FAIL();
}
