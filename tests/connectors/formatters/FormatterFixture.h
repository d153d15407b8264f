#pragma once
// Shared pieces of the formatter tests: connections of any class (with database variables when
// wanted), the document registries saved and restored around each test, writing one connection into
// text and reading the text back.

#include "platform/zyncore/DOM.h"
#include "platform/zyncore/XMLStringFormatter.h"
#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/DataConnectionParser.h"
#include "platform/zyndata/DataSourceDOMCompare.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/DatabaseVariablesConnection.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLTableRelation.h"

#include <gtest/gtest.h>
#include <vector>

// A SQL connection that also holds database variables.
class VariablesConnection : public SQLConnection, public DatabaseVariablesConnection {
public:
    explicit VariablesConnection(const ConnectionAttributes& attrs) : SQLConnection(attrs, nullptr) {}
    RefCntPtr<DataConnection> CloneImpl() const override { return MakeRefCnt<VariablesConnection>(*this); }
};

inline RefCntPtr<DataConnection> CreateVariablesConnection(const ConnectionAttributes& attrs) {
    return MakeRefCnt<VariablesConnection>(attrs);
}

// Registers the classes with a factory of VariablesConnection, as the registration would.
class TestClassRegistrar : public RegisterDataSources {
public:
    explicit TestClassRegistrar(std::vector<TString> classes) : m_classes(std::move(classes)) {}
    void RegisterPlatform() override {
        for (const TString& cls : m_classes)
            RegisterConnectionImpl(cls, &CreateVariablesConnection, nullptr, nullptr);
    }

private:
    std::vector<TString> m_classes;
};

// Saves every document registry and the connection registrations, and puts them back.
class DocumentRegistriesScope {
public:
    DocumentRegistriesScope()
        : m_data(ConnectionPropertyFormatter::sDataFormatters),
          m_tableNames(ConnectionPropertyFormatter::sTableNameFormatters),
          m_files(DataConnectionFormatter::sGetConnectionFiles),
          m_writers(DataConnectionFormatter::sFormatters),
          m_resolvers(DataSourceParser::sResolveConnectionRegistry),
          m_normalisers(DataSourceDOMCompare::sNormaliseConnectionRegistry) {
        RegisterDataSources::ResetForTests();
    }
    ~DocumentRegistriesScope() {
        ConnectionPropertyFormatter::sDataFormatters = m_data;
        ConnectionPropertyFormatter::sTableNameFormatters = m_tableNames;
        DataConnectionFormatter::sGetConnectionFiles = m_files;
        DataConnectionFormatter::sFormatters = m_writers;
        DataSourceParser::sResolveConnectionRegistry = m_resolvers;
        DataSourceDOMCompare::sNormaliseConnectionRegistry = m_normalisers;
        RegisterDataSources::ResetForTests();
    }
    DocumentRegistriesScope(const DocumentRegistriesScope&) = delete;
    DocumentRegistriesScope& operator=(const DocumentRegistriesScope&) = delete;

    // The classes get a connection factory (and so count as registered).
    void RegisterClasses(std::vector<TString> classes) {
        TestClassRegistrar(std::move(classes)).RegisterAll();
    }

private:
    Registry<ConnectionPropertyFormatter::DataFormatter> m_data;
    Registry<ConnectionPropertyFormatter::TableNameFormatter> m_tableNames;
    Registry<DataConnectionFormatter::ConnectionFilesLister> m_files;
    Registry<DataConnectionFormatter::OutputFormatter> m_writers;
    Registry<DataSourceParser::ConnectionResolver> m_resolvers;
    Registry<DataSourceDOMCompare::Normaliser> m_normalisers;
};

// A connection of the attributes reading the table [sales].[orders].
inline RefCntPtr<VariablesConnection> MakeConnection(const ConnectionAttributes& attrs) {
    auto connection = MakeRefCnt<VariablesConnection>(attrs);
    connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"orders", QualifiedName(u"sales", u"orders")));
    return connection;
}

using Writer = DataConnectionFormatter::OutputFormatter;

struct WriteOptions {
    bool secure = false;
    const PathTransform* transform = nullptr;
    XMLOutputContext context;
};

// The text the writer produces for the connection.
inline TString WriteConnection(Writer writer, const DataConnection& connection,
                               const WriteOptions& options = {}) {
    XMLStringFormatter text(u"  ", u"\n");
    DataConnectionFormatter formatter(text, options.context);
    formatter.SetIncludeSecureInfo(options.secure);
    formatter.SetPathTransform(options.transform);
    writer(formatter, connection, options.context);
    return text.GetString();
}

// The attributes of the text's connection element; fails the test when there is none.
inline ConnectionAttributes ReadConnectionAttributes(const TString& text) {
    DOM dom;
    EXPECT_TRUE(dom.SetFromXMLString(text)) << text.toStdString();
    const DOMElement* connection = dom.FindElement(u"connection");
    EXPECT_NE(connection, nullptr) << text.toStdString();
    if (!connection)
        return {};
    return ConnectionAttributes(connection->GetAttributes().begin(), connection->GetAttributes().end());
}
