/*
 * Checks that a million rows can be written to a database file and read back without memory
 * growing in step with the row count. A small load runs first and is deleted, then the peak
 * resident size is taken as a baseline. The insert and the read are each followed by another
 * reading, and both are compared with that baseline. Counts and sums gathered during the read show
 * that the rows arrived intact.
 */
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The process's peak resident size so far, from /proc/self/status (VmHWM, in kB).
long PeakResidentKiB() {
    // The kernel's high-water mark does not fall when memory is freed, so a short spike during a
    // load still shows up in a reading taken afterwards.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    // Reached when the file cannot be opened or has no VmHWM line; the ASSERT_GT on the first
    // reading turns -1 into a failure.
    return -1;
}

TEST(DataEngineStream, StreamsAMillionRowsInAndOutWithFlatMemory) {
    constexpr std::uint64_t kRows = 1000000;
    constexpr long kAllowedGrowthKiB = 64 * 1024;

    TempDir dir("dataengine-stream");
    DataEngineProtocolRef engine(new DataEngineProtocol(DataEngineDatabase::Open(
        TString::fromUtf8((dir / "stream.sqlite").string()), DataEngineDatabase::OpenMode::Create)));
    const QualifiedName table(u"big table");
    engine->CreateTable(table, GeneratedTupleSource::MakeSampleColumns());

    // Warm up: the engine's page cache and the allocator reach their working size.
    engine->MakeDataInserter(table, {}, GeneratedTupleSource::MakeSample(20000))
        ->Pull(GeneratedTupleSource::MakeSample(20000));
    // The warm-up rows must go, or they would be counted and summed along with the million.
    engine->ExecuteSQLImmediate(u"DELETE FROM \"big table\"");
    // Taken after the warm-up, so start-up memory is not charged to the large load.
    const long before = PeakResidentKiB();
    ASSERT_GT(before, 0);

    const TupleSourceRef source = GeneratedTupleSource::MakeSample(kRows);
    EXPECT_EQ(engine->MakeDataInserter(table, {}, source)->Pull(source), kRows);
    const long afterInsert = PeakResidentKiB();

    std::uint64_t rows = 0;
    std::int64_t idSum = 0;
    std::uint64_t nullLabels = 0;
    // There is no ORDER BY, so the checks use totals that do not depend on row order.
    const TupleSourceRef back = engine->RunQuery(u"SELECT id, label FROM \"big table\"", {});
    while (back->HasMoreTuples()) {
        const TupleRef t = back->NextTuple();
        idSum += t->GetDataValue(0).GetInt();
        nullLabels += t->GetDataValue(1).IsNull() ? 1 : 0;
        ++rows;
    }
    const long afterRead = PeakResidentKiB();

    RecordProperty("PeakBeforeKiB", static_cast<int>(before));
    RecordProperty("PeakAfterInsertKiB", static_cast<int>(afterInsert));
    RecordProperty("PeakAfterReadKiB", static_cast<int>(afterRead));
    EXPECT_EQ(rows, kRows);
    // Ids run from 0 to 999999, which add up to 499999500000.
    EXPECT_EQ(idSum, static_cast<std::int64_t>(kRows * (kRows - 1) / 2));
    // For a million rows this is 999996 / 7 + 1 = 142857; the last such row is 999995.
    EXPECT_EQ(nullLabels, (kRows - 4) / 7 + 1); // rows 3, 10, 17, ...
    EXPECT_LT(afterInsert - before, kAllowedGrowthKiB) << "peak grew from " << before << " kB";
    EXPECT_LT(afterRead - before, kAllowedGrowthKiB) << "peak grew from " << before << " kB";
}

} // namespace
