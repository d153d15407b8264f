/*
 * Feeds tests canned table listings and ready-made data sources, so configuration code can run
 * without a database. A TableListingScope puts listings into the protocol's static members and
 * registers its factory for a connection class; enumerating tables through that protocol then
 * turns the next listing into buffered rows. Those members are shared by the whole test program,
 * so scopes must not overlap. The remaining helpers wrap attributes in plain SQL connections,
 * directly or through a registrar that takes a list of classes.
 */
#pragma once
// Shared pieces of the configuration tests: a protocol whose table listing the test sets, and data
// sources on SQL connections of any class.

#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"

#include <gtest/gtest.h>
#include <vector>

// Lists the tables of s_listings, one listing per call (the last one repeats).
class TableListingProtocol : public Protocol {
public:
    explicit TableListingProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {}
    void InitSession() override {}
    TupleSourceRef EnumerateTables(const ConnectionAttributes&) override {
        // With two listings, calls 0, 1 and 2 read entries 0, 1 and 1. If s_listings is empty,
        // size() - 1 wraps to the largest value, so index 0 reaches at(), which throws
        // std::out_of_range.
        const std::vector<QualifiedName>& tables = s_listings.at(std::min(s_calls++, s_listings.size() - 1));
        MetadataRecordList columns;
        // The longest name sets the column count, and shorter names get NULL in their trailing
        // columns: {t} beside {s, t} becomes the row t, NULL.
        std::size_t width = 0;
        for (const QualifiedName& table : tables)
            width = std::max(width, table.GetParts().size());
        for (std::size_t i = 0; i < width; ++i)
            columns.emplace_back(MetadataRecord::MC_COLUMN, u"part" + TString::number(static_cast<int>(i)), 0,
                                 DT_STRING);
        std::vector<TupleRef> rows;
        for (const QualifiedName& table : tables) {
            TupleRef row(new Tuple(width));
            for (std::size_t i = 0; i < width; ++i)
                if (i < table.GetParts().size())
                    row->GetDataValue(i).SetString(GetBinaryCollation(), table.GetParts()[i]);
                else
                    row->GetDataValue(i).SetSpecial(DataValue::SV_NULL, DT_STRING);
            rows.push_back(row);
        }
        return MakeRefCnt<BufferedTupleSource>(columns, rows);
    }

    // Static because the factory receives nothing but attributes, which leaves a test no instance
    // to hand its listings to.
    static inline std::vector<std::vector<QualifiedName>> s_listings;
    static inline std::size_t s_calls = 0;

protected:
    TupleSourceRef RunQueryImpl(const Query&, const MetadataRecordList&) override { return {}; }
};

inline ProtocolRef CreateTableListingProtocol(const ConnectionAttributes& attrs) {
    return MakeRefCnt<TableListingProtocol>(attrs);
}

// The protocol of the class lists the given tables; registrations are dropped at the end.
class TableListingScope {
public:
    TableListingScope(const TString& classAttr, std::vector<std::vector<QualifiedName>> listings) {
        // The reset has to come first; after RegisterProtocol it would drop the registration just
        // made.
        Protocol::ResetForTests();
        Protocol::RegisterProtocol(classAttr, &CreateTableListingProtocol, nullptr, nullptr, nullptr);
        TableListingProtocol::s_listings = std::move(listings);
        // The counter outlives a scope, so without this line a second test would start partway
        // through its own listings.
        TableListingProtocol::s_calls = 0;
    }
    ~TableListingScope() { Protocol::ResetForTests(); }
    TableListingScope(const TableListingScope&) = delete;
    TableListingScope& operator=(const TableListingScope&) = delete;
};

inline RefCntPtr<DataSource> MakeDataSource(const ConnectionAttributes& attrs) {
    return MakeRefCnt<DataSource>(u"ds", MakeRefCnt<SQLConnection>(attrs, nullptr));
}

inline RefCntPtr<DataConnection> CreatePlainSQLConnection(const ConnectionAttributes& attrs) {
    return MakeRefCnt<SQLConnection>(attrs, nullptr);
}

// Gives the classes a factory of plain SQL connections.
class PlainClassRegistrar : public RegisterDataSources {
public:
    explicit PlainClassRegistrar(std::vector<TString> classes) : m_classes(std::move(classes)) {}
    void RegisterPlatform() override {
        for (const TString& cls : m_classes)
            RegisterConnectionImpl(cls, &CreatePlainSQLConnection, nullptr, nullptr);
    }

private:
    std::vector<TString> m_classes;
};
