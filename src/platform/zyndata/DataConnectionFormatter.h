#pragma once
// Writes a connection as the connection element of a data-source document: through the writer its
// class registered, else the platform's default. Writers clean a copy of the attributes (secrets
// left out unless secure information is included, empty optional attributes dropped, paths mapped)
// and hand it to OutputSQLConnection or OutputMDXConnection. Also lists the local files a
// connection depends on.
//
//   <connection class="…" server="…" …><relation name="…" type="table" table="[s].[t]" /></connection>

#include "platform/zyncore/DOMElement.h"
#include "platform/zyncore/XMLStringFormatter.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/Registry.h"
#include "platform/zyndata/XMLOutputContext.h"

#include <memory>
#include <vector>

class DataConnection;
class PathTransform;
class SQLConnection;

class DataConnectionFormatter {
public:
    using OutputFormatter = void (*)(DataConnectionFormatter& formatter, const DataConnection& connection,
                                     const XMLOutputContext& context);
    using ConnectionFilesLister = void (*)(const DataConnection& connection, std::vector<TString>& files);

    static Registry<OutputFormatter> sFormatters;
    static Registry<ConnectionFilesLister> sGetConnectionFiles;

    // Writes into the text formatter. Secure information is left out unless asked for.
    DataConnectionFormatter(XMLStringFormatter& output, const XMLOutputContext& context);

    bool GetIncludeSecureInfo() const { return m_includeSecureInfo; }
    void SetIncludeSecureInfo(bool include) { m_includeSecureInfo = include; }
    // Null when paths are written as they are.
    const PathTransform* GetPathTransform() const { return m_pathTransform; }
    void SetPathTransform(const PathTransform* transform) { m_pathTransform = transform; }
    const XMLOutputContext& GetContext() const { return m_context; }

    // The connection through its class's writer, or DataClassFormatter::OutputConnection.
    void OutputConnection(const DataConnection& connection);
    // The element of the attributes, holding the connection's relation.
    void OutputSQLConnection(const ConnectionAttributes& attrs, const SQLConnection& connection);
    // The element of the attributes (a cube connection has no relation).
    void OutputMDXConnection(const ConnectionAttributes& attrs, const DataConnection& connection);
    void OutputDOMElement(const DOMElement& element);

    // The elements OutputSQLConnection and OutputMDXConnection write. A relation the document cannot
    // hold (only tables and custom SQL) is a DataSourceException (unsupported operation).
    static std::unique_ptr<DOMElement> MakeSQLConnectionElement(const ConnectionAttributes& attrs,
                                                                const SQLConnection& connection);
    static std::unique_ptr<DOMElement> MakeConnectionElement(const ConnectionAttributes& attrs);

    // The local files the connection depends on: its class's lister, else
    // DataClassFormatter::GetConnectionFiles.
    static std::vector<TString> GetConnectionFiles(const DataConnection& connection);

private:
    XMLStringFormatter& m_output;
    XMLOutputContext m_context;
    bool m_includeSecureInfo = false;
    const PathTransform* m_pathTransform = nullptr;
};
