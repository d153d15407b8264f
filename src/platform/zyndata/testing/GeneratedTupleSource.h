#pragma once
// Test seam: a tuple source that makes its rows on demand from a function of the row number, so a
// test can stream millions of rows without holding them. MakeSampleColumns/FillSampleRow give a
// row of every type with nulls mixed in.

#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/ProtocolTupleSource.h"

#include <cstdint>
#include <functional>
#include <vector>

class GeneratedTupleSource : public ProtocolTupleSource {
public:
    using RowFunction = std::function<void(std::uint64_t row, Tuple& tuple)>;

    GeneratedTupleSource(std::vector<MetadataRecord> columns, std::uint64_t rowCount, RowFunction fill)
        : ProtocolTupleSource(std::move(columns)), m_rowCount(rowCount), m_fill(std::move(fill)) {}

    bool HasMoreTuples() override { return m_next < m_rowCount; }
    TupleRef NextTuple() override {
        if (m_next >= m_rowCount)
            return nullptr;
        TupleRef tuple(new Tuple(GetColumnCount()));
        m_fill(m_next++, *tuple);
        return tuple;
    }
    void Shutdown() override { m_next = m_rowCount; }
    std::uint64_t GetRowsMade() const { return m_next; }

    // id (integer), amount (real), label (string), stamp (datetime), flag (boolean), day (date).
    static std::vector<MetadataRecord> MakeSampleColumns() {
        const struct {
            const char16_t* name;
            DataType type;
        } kColumns[] = {
            {u"id",     DT_INTEGER },
            {u"amount", DT_REAL    },
            {u"label",  DT_STRING  },
            {u"stamp",  DT_DATETIME},
            {u"flag",   DT_BOOLEAN },
            {u"day",    DT_DATE    }
        };
        std::vector<MetadataRecord> columns;
        for (const auto& c : kColumns)
            columns.emplace_back(MetadataRecord::MC_COLUMN, c.name, 0, c.type);
        return columns;
    }

    // Row r: id r, amount r / 4, label "row r" with a quote and a non-ASCII letter, stamp and day
    // counting from 2020-01-01; every seventh row has null amount and label.
    static void FillSampleRow(std::uint64_t r, Tuple& t) {
        const auto i = static_cast<std::int64_t>(r);
        t.GetDataValue(0).SetInt(i);
        if (r % 7 == 3) {
            t.GetDataValue(1).SetSpecial(DataValue::SV_NULL, DT_REAL);
            t.GetDataValue(2).SetSpecial(DataValue::SV_NULL, DT_STRING);
        } else {
            t.GetDataValue(1).SetReal(static_cast<double>(i) / 4.0);
            t.GetDataValue(2).SetString(GetBinaryCollation(), TString(u"row ") +
                                                                  TString::number(static_cast<long long>(i)) +
                                                                  u" O'K \u00e9");
        }
        const DateTime base(2020, 1, 1);
        t.GetDataValue(3).SetDatetime(base + DateTimeSpan::FromMilliseconds(i * 1001));
        t.GetDataValue(4).SetBool(r % 2 == 0);
        t.GetDataValue(5).SetDate(base + DateTimeSpan(i % 3650, 0, 0, 0));
    }

    static TupleSourceRef MakeSample(std::uint64_t rowCount) {
        return TupleSourceRef(new GeneratedTupleSource(MakeSampleColumns(), rowCount, &FillSampleRow));
    }

private:
    std::uint64_t m_rowCount;
    RowFunction m_fill;
    std::uint64_t m_next = 0;
};
