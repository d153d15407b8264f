/*
 * Checks the binary row format by writing tuples with BinaryTupleWriter and reading them back with
 * BinaryTupleReader. A message is a header with version and column types, followed by the rows,
 * and the header has to be written first. The round trip runs for both versions and two flag
 * values. Other tests fix the exact bytes of strings and damage or cut messages, where a refused
 * read must throw and leave the output list empty. Columns, Rows and Write supply the same data at
 * each call, so results from separate calls can be compared.
 */
#include "platform/zyndata/BinaryTupleReader.h"

#include "platform/zyncore/testing/DataValuePrinter.h"
#include "platform/zyndata/BinaryTupleWriter.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Adds a seventh column, of type DT_UNKNOWN, behind the sample columns; the tuples in Rows have
// seven values to match.
std::vector<MetadataRecord> Columns() {
    std::vector<MetadataRecord> c = GeneratedTupleSource::MakeSampleColumns();
    c.emplace_back(MetadataRecord::MC_COLUMN, u"nothing", 0, DT_UNKNOWN);
    return c;
}

// Awkward rows: extremes, specials of both kinds, surrogate pairs, an embedded NUL, empty text.
std::vector<TupleRef> Rows() {
    std::vector<TupleRef> rows;
    for (int r = 0; r < 4; ++r) {
        TupleRef t(new Tuple(7));
        GeneratedTupleSource::FillSampleRow(static_cast<std::uint64_t>(r), *t);
        rows.push_back(t);
    }
    rows[0]->GetDataValue(0).SetInt(std::numeric_limits<std::int64_t>::min());
    rows[0]->GetDataValue(1).SetReal(-std::numeric_limits<double>::infinity());
    // The length is given because the text holds a NUL, at which a plain literal would end. It
    // counts code units: a, NUL, b, space, two for the surrogate pair, space and é make 8.
    rows[0]->GetDataValue(2).SetString(GetBinaryCollation(), TString(u"a\0b \U0001F600 \u00e9", 8));
    rows[0]->GetDataValue(3).SetDatetime(DateTime(1, 1, 1));
    rows[0]->GetDataValue(5).SetDate(DateTime(9999, 12, 31));
    rows[1]->GetDataValue(0).SetInt(std::numeric_limits<std::int64_t>::max());
    rows[1]->GetDataValue(2).SetString(GetBinaryCollation(), u"");
    rows[1]->GetDataValue(3).SetDatetime(DateTime(9999, 12, 31, 23, 59, 59, 0.999999));
    rows[1]->GetDataValue(4).SetSpecial(DataValue::SV_UNREPRESENTABLE, DT_BOOLEAN);
    rows[2]->GetDataValue(5).SetDate(DateTime(1899, 12, 29));
    // Puts a real value into the column of unknown type, which has no form for it in the message;
    // the round trip expects a special value in return.
    rows[3]->GetDataValue(6).SetInt(5);
    return rows;
}

// The parameter is a pair of format version and header flags.
class BinaryTupleRoundTrip : public ::testing::TestWithParam<std::tuple<VersionNumber, std::uint16_t>> {
protected:
    // The header and every row of Rows(); rowEnds gets the size after the header and after each row.
    Message Write(std::vector<std::size_t>* rowEnds = nullptr) const {
        // Uses the columns from Columns(), so a reader given the same list agrees with the types
        // in the header.
        BinaryTupleWriter writer(std::get<0>(GetParam()), Columns());
        writer.SetFlags(std::get<1>(GetParam()));
        Message message;
        writer.WriteHeader(message);
        if (rowEnds)
            rowEnds->push_back(message.size());
        for (const TupleRef& row : Rows()) {
            writer.WriteTuple(message, *row);
            if (rowEnds)
                rowEnds->push_back(message.size());
        }
        return message;
    }
};

TEST_P(BinaryTupleRoundTrip, GivesBackEveryValue) {
    const Message message = Write();
    const std::vector<TupleRef> rows = Rows();

    std::vector<TupleRef> back;
    back.push_back(TupleRef(new Tuple(1))); // rows are appended after what is there
    // The result counts only the rows read from this message, not the one already in the list. The
    // rows therefore start at back[1], and the loop below compares back[r + 1] with rows[r].
    ASSERT_EQ(BinaryTupleReader(Columns()).ReadTuples(message, back), rows.size());
    ASSERT_EQ(back.size(), rows.size() + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Stops before column 6, whose values do not come back as they went in and are checked on
        // their own.
        for (std::size_t c = 0; c < 6; ++c)
            EXPECT_EQ(back[r + 1]->GetDataValue(c), rows[r]->GetDataValue(c))
                << "row " << r << " column " << c;
        // A value in a column of the type without values travels as unrepresentable.
        EXPECT_EQ(back[r + 1]->GetDataValue(6), DataValue::MakeSpecial(r == 3 ? 7 : 1, DT_UNKNOWN));
    }
    // This is rows[3], whose second value Rows() leaves as the sample data made it; the check
    // ensures that the data really includes a null.
    EXPECT_TRUE(back[4]->GetDataValue(1).IsNull());
    EXPECT_EQ(back[1]->GetDataValue(2).GetText().size(), 8u);
    // Without columns the reader takes the types from the message.
    std::vector<TupleRef> loose;
    EXPECT_EQ(BinaryTupleReader().ReadTuples(message, loose), rows.size());
    EXPECT_EQ(loose[0]->GetDataValue(3), rows[0]->GetDataValue(3));
}

TEST_P(BinaryTupleRoundTrip, RefusesEveryCutInsideARow) {
    std::vector<std::size_t> rowEnds;
    const Message message = Write(&rowEnds);
    const BinaryTupleReader reader(Columns());
    for (std::size_t cut = 0; cut < message.size(); ++cut) {
        // Copies the first cut bytes into a message of their own, so the reader sees its end
        // there.
        Message part(std::vector<std::uint8_t>(message.data(), message.data() + cut));
        std::vector<TupleRef> out;
        // The first entry is the end of the header, so the index found equals the number of
        // complete rows before the cut. A cut at 0 or inside the header is not in the list and
        // must throw.
        const auto end = std::find(rowEnds.begin(), rowEnds.end(), cut);
        if (end != rowEnds.end()) {
            // A cut between rows is a shorter message.
            EXPECT_EQ(reader.ReadTuples(part, out), static_cast<std::size_t>(end - rowEnds.begin())) << cut;
        } else {
            EXPECT_THROW(reader.ReadTuples(part, out), DataSourceException) << cut;
            // Reading is all or nothing: rows that were complete before the cut are not handed out
            // either.
            EXPECT_TRUE(out.empty()) << cut;
        }
    }
}

// Two versions times two flag values make four runs of each test in the fixture.
INSTANTIATE_TEST_SUITE_P(VersionsAndFlags, BinaryTupleRoundTrip,
                         ::testing::Combine(::testing::Values(BinaryTupleWriter::sVersion1,
                                                              BinaryTupleWriter::sVersion2),
                                            ::testing::Values(std::uint16_t{0}, std::uint16_t{5})));

TEST(BinaryTupleReader, StringsAreUtf16InVersion1AndUtf8InVersion2) {
    std::vector<MetadataRecord> columns{MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 0, DT_STRING)};
    Tuple row(1);
    row.GetDataValue(0).SetString(u"\u00e9");
    // The length in front counts units of the encoding, low byte first. In version 1 é is one
    // UTF-16 unit, so the count is 1 and two bytes follow; in version 2 it is two UTF-8 bytes, so
    // the count is 2.
    for (const auto& [version, bytes] : {
             std::pair{BinaryTupleWriter::sVersion1, std::vector<std::uint8_t>{1, 0, 0, 0, 0xE9, 0}   },
             std::pair{BinaryTupleWriter::sVersion2, std::vector<std::uint8_t>{2, 0, 0, 0, 0xC3, 0xA9}}
    }) {
        BinaryTupleWriter writer(version, columns);
        Message header, message;
        writer.WriteHeader(header);
        writer.WriteTuple(message, row);
        // The row: an empty bitmap byte, then the string.
        std::vector<std::uint8_t> expected{0};
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        EXPECT_EQ(message.bytes(), expected) << version.GetAsString().toStdString();
        // Four bytes of magic, two of version, two more, four of column count and one type byte
        // for the single column make 13. The offsets in the damage test below rest on this layout.
        EXPECT_EQ(header.size(), 4u + 2 + 2 + 4 + 1);
    }
}

TEST(BinaryTupleReader, RefusesDamagedMessages) {
    std::vector<MetadataRecord> columns{MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 0, DT_STRING)};
    BinaryTupleWriter writer(BinaryTupleWriter::sVersion2, columns);
    Message good;
    writer.WriteHeader(good);
    // The first row starts here with its bitmap byte, so headerSize + 1 is where the length of the
    // string begins.
    const std::size_t headerSize = good.size();
    Tuple row(1);
    row.GetDataValue(0).SetString(u"abc");
    writer.WriteTuple(good, row);

    // Overwrites bytes in a copy of the good message from offset at and keeps its size, so each
    // case has one fault only. The new bytes must fit within the message.
    auto damaged = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good.bytes();
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return Message(std::move(b));
    };
    // clang-format off
    const Message cases[] = {
        damaged(0, {'X'}),                          // magic
        damaged(4, {3, 0}),                         // version
        damaged(8, {2, 0, 0, 0}),                   // column count differs
        damaged(8, {0xFF, 0xFF, 0xFF, 0xFF}),       // absurd column count
        damaged(12, {DT_INTEGER}),                  // column type differs
        damaged(12, {6}),                           // a type without a name
        damaged(headerSize + 1, {0xFF, 0xFF, 0xFF, 0xFF}), // string longer than the data
    };
    // clang-format on
    for (const Message& m : cases) {
        std::vector<TupleRef> out;
        EXPECT_THROW(BinaryTupleReader(columns).ReadTuples(m, out), DataSourceException);
        EXPECT_TRUE(out.empty());
    }
    std::vector<TupleRef> out;
    // The bytes are 0x7FFFFFFF, the largest signed 32-bit length. The reader has no columns of its
    // own here, so the refusal has to come from the length.
    EXPECT_THROW(BinaryTupleReader().ReadTuples(damaged(headerSize + 1, {0xFF, 0xFF, 0xFF, 0x7F}), out),
                 DataSourceException);
    Message v1;
    BinaryTupleWriter(BinaryTupleWriter::sVersion1, columns).WriteHeader(v1);
    // An empty bitmap byte, so the reader expects a string next and takes the following four bytes
    // as its length.
    v1.append(std::uint8_t{0});
    // Version 1 counts two-byte units: 0x80000001 times two is 0x100000002, of which 32 bits would
    // keep just 2.
    const std::uint32_t huge = 0x80000001u; // times two wraps past 32 bits
    v1.append(&huge, 4);
    EXPECT_THROW(BinaryTupleReader(columns).ReadTuples(v1, out), DataSourceException);
}

TEST(BinaryTupleWriter, ConvertsValuesToTheColumnTypeAndChecksTheRow) {
    std::vector<MetadataRecord> columns{MetadataRecord(MetadataRecord::MC_COLUMN, u"r", 0, DT_REAL),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"i", 0, DT_INTEGER)};
    BinaryTupleWriter writer(BinaryTupleWriter::sVersion2, columns);
    Message m;
    writer.WriteHeader(m);
    Tuple row(2);
    // An integer in a real column is converted on writing and comes back as 3.0.
    row.GetDataValue(0).SetInt(3);
    // Text that is no number does not fail the row; the value arrives as a special value of the
    // column's type.
    row.GetDataValue(1).SetString(u"not a number");
    writer.WriteTuple(m, row);
    std::vector<TupleRef> out;
    ASSERT_EQ(BinaryTupleReader(columns).ReadTuples(m, out), 1u);
    EXPECT_EQ(out[0]->GetDataValue(0), DataValue::MakeReal(3.0));
    EXPECT_EQ(out[0]->GetDataValue(1), DataValue::MakeSpecial(1, DT_INTEGER));

    // One value for two columns is refused, since a row in the message carries no column count of
    // its own.
    EXPECT_THROW(writer.WriteTuple(m, Tuple(1)), DataSourceException);
    // An unknown version is refused in the constructor, before anything is written.
    EXPECT_THROW(BinaryTupleWriter(VersionNumber(3, 0, 0), columns), DataSourceException);
}

} // namespace
