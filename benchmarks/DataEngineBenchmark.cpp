// Rows per second of the data engine's bulk insert: generated rows of six columns (integer, real,
// text, date-time, boolean, date; a seventh of them with nulls) pulled into a table of an SQLite file.

#include "platform/zyndata/DataEngineInserter.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class TempFile {
public:
    TempFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyn-bench-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0)
            ::close(fd);
        m_path = pattern;
    }
    ~TempFile() {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(m_path + suffix, ec);
    }
    TString Path() const { return TString::fromUtf8(m_path); }

private:
    std::string m_path;
};

// range(0): rows per run; range(1): rows per transaction (0: one transaction); range(2): 1 for an
// in-memory database.
void BulkInsert(benchmark::State& state) {
    const auto rows = static_cast<std::uint64_t>(state.range(0));
    TempFile file;
    DataEngineDatabaseRef db =
        state.range(2) ? DataEngineDatabase::OpenInMemory()
                       : DataEngineDatabase::Open(file.Path(), DataEngineDatabase::OpenMode::Create);
    DataEngineProtocolRef engine(new DataEngineProtocol(db));
    const QualifiedName table(u"bench");
    for (auto _ : state) {
        state.PauseTiming();
        engine->DropTable(table);
        engine->CreateTable(table, GeneratedTupleSource::MakeSampleColumns());
        const TupleSourceRef source = GeneratedTupleSource::MakeSample(rows);
        RefCntPtr<DataEngineInserter> sink(new DataEngineInserter(db, table, source->GetColumns()));
        sink->SetRowsPerTransaction(static_cast<std::uint64_t>(state.range(1)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(sink->Pull(source));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * rows), benchmark::Counter::kIsRate);
}

// What making the rows costs alone, to read the insert's own share off the figures above.
void GenerateOnly(benchmark::State& state) {
    const auto rows = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        const TupleSourceRef source = GeneratedTupleSource::MakeSample(rows);
        while (source->HasMoreTuples())
            benchmark::DoNotOptimize(source->NextTuple());
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * rows), benchmark::Counter::kIsRate);
}

BENCHMARK(BulkInsert)
    ->ArgNames({"rows", "batch", "memory"})
    ->Args({200000, DataEngineInserter::kRowsPerTransaction, 0})
    ->Args({200000, 0, 0})
    ->Args({200000, DataEngineInserter::kRowsPerTransaction, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GenerateOnly)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
