// The extract path of a refresh, end to end: a query read through the ODBC protocol (block fetch into
// a tuple source, read ahead on a worker) and bulk-inserted into a table of a new data-engine file.
// Prints the rows and the
// seconds it took. Run by benchmarks/odbc-extract.sh; the connect string comes from the environment
// (ZYN_BENCH_ODBC_CONNECT), so the password never shows in the process list.
//
// Usage: odbc_extract_benchmark QUERY SQLITE_FILE   (SQLITE_FILE "-": read only, to see the read's share)

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/ReadAheadTupleSource.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* kConnectStringAttr = u"bench-connect-string";

void Build(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    parts.push_back(attrs[kConnectStringAttr]);
    attrs.erase(kConnectStringAttr);
}

} // namespace

int main(int argc, char** argv) {
    const char* connect = std::getenv("ZYN_BENCH_ODBC_CONNECT");
    if (argc != 3 || !connect || !*connect) {
        std::fprintf(stderr, "usage: ZYN_BENCH_ODBC_CONNECT=... %s QUERY SQLITE_FILE\n", argv[0]);
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        auto source = MakeRefCnt<SQLODBCProtocol>(
            ConnectionAttributes{
                {kConnectStringAttr, TString::fromUtf8(connect)}
        },
            &Build);
        TupleSourceRef rows = source->RunQuery(SQLQuery(TString::fromUtf8(argv[1]), false), {});

        if (std::string(argv[2]) == "-") {
            std::uint64_t count = 0;
            while (rows->HasMoreTuples() && rows->NextTuple())
                ++count;
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            std::printf("rows=%llu seconds=%.3f\n", static_cast<unsigned long long>(count), seconds.count());
            return 0;
        }
        // as an extract does: the next rows are fetched while the inserter writes the last ones
        rows = MakeRefCnt<ReadAheadTupleSource>(rows);
        DataEngineProtocol engine(
            DataEngineDatabase::Open(TString::fromUtf8(argv[2]), DataEngineDatabase::OpenMode::Create));
        const QualifiedName table(u"extract");
        engine.CreateTable(table, rows->GetColumns());
        const std::uint64_t count = engine.MakeDataInserter(table, rows->GetColumns(), rows)->Pull(rows);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("rows=%llu seconds=%.3f\n", static_cast<unsigned long long>(count), seconds.count());
        return 0;
    } catch (const VeltaraException& e) {
        std::fprintf(stderr, "%s\n", e.GetConcatenatedMessages().toStdString().c_str());
        return 1;
    }
}
