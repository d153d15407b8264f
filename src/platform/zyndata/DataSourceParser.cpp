/*
 * Builds a data source from its document element and rebuilds one from its current root
 * connection. Reading follows a fixed order: a copy of the connection element is resolved by its
 * class, its attributes make the connection through the factory, the relation is attached,
 * DataConnectionParser gets the same element, and columns and extract follow. Refresh works
 * without a document and carries attributes, relation and relation names over to a fresh
 * connection. Malformed elements end in a configuration error raised by one helper.
 */
#include "platform/zyndata/DataSourceParser.h"

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/QualifiedName.h"
#include "platform/zyncore/TPath.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnectionParser.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/XMLTokens.h"

namespace {

[[noreturn]] void Malformed(const TString& reason) {
    throw DataSourceException(u"The data-source document cannot be read: " + reason,
                              DataSourceExceptionType::ConfigurationError);
}

SQLRelationRef ReadRelation(const DOMElement& element) {
    const TString name = element.GetAttribute(TString(XMLTokens::attrName));
    const TString type = element.GetAttribute(TString(XMLTokens::attrType));
    // The relation receives the element's whole attribute set, including the name, type and table
    // that are also read separately here.
    RelationAttributes attributes(element.GetAttributes().begin(), element.GetAttributes().end());
    if (type == TString(XMLTokens::valueTable)) {
        const QualifiedName table =
            QualifiedName::ParseLocal(element.GetAttribute(TString(XMLTokens::attrTable)));
        if (table.IsEmpty())
            Malformed(u"the table relation " + name + u" names no table.");
        // An unnamed table relation takes the last part of its table's name: for the table Orders
        // in the schema dbo it is called Orders. A custom SQL relation has no such fallback and
        // keeps an empty name.
        return MakeRefCnt<SQLTableRelation>(name.isEmpty() ? table.GetLeafValue() : name, table, attributes);
    }
    if (type == TString(XMLTokens::valueText)) {
        const TString sql = element.GetText().trimmed();
        if (sql.isEmpty())
            Malformed(u"the custom SQL relation " + name + u" holds no SQL.");
        return MakeRefCnt<SQLTextRelation>(name, sql, attributes);
    }
    Malformed(u"the relation " + name + u" has the unknown type \"" + type + u"\".");
}

} // namespace

DataType DataSourceParser::DataTypeFromName(const TString& name) {
    static const std::pair<const char16_t*, DataType> kNames[] = {
        {u"integer",  DT_INTEGER },
        {u"real",     DT_REAL    },
        {u"string",   DT_STRING  },
        {u"datetime", DT_DATETIME},
        {u"boolean",  DT_BOOLEAN },
        {u"date",     DT_DATE    },
    };
    for (const auto& [text, type] : kNames)
        if (name == TString(text))
            return type;
    return DT_UNKNOWN;
}

DataSourceRef DataSourceParser::SetFromDOMElement(IWorkbookEditorProvider*, const DOMElement& element,
                                                  ValidatingConnector::Authenticator*) {
    if (element.GetName() != TString(XMLTokens::tagDatasource))
        Malformed(u"the element is <" + element.GetName() + u">, not <datasource>.");
    const DOMElement* connectionElement = element.FindChild(TString(XMLTokens::tagConnection));
    if (!connectionElement)
        Malformed(u"the data source has no connection.");
    // The class's resolver works on a copy; the caller's document stays as it was read.
    const std::unique_ptr<DOMElement> resolvedConnection = connectionElement->Clone();
    const TString cls = resolvedConnection->GetAttribute(TString(XMLTokens::attrClass));
    // Resolving has to come before the attributes are copied out below, because the factory is
    // given that copy and would otherwise see the unresolved paths. A null registered resolver
    // counts as none.
    if (const ConnectionResolver* resolver = sResolveConnectionRegistry.Find(cls); resolver && *resolver)
        (*resolver)(*resolvedConnection);
    else
        DataClassFormatter::ResolveConnection(*resolvedConnection);
    // From here on the pointer means the resolved copy, so the relation and the later parsing come
    // from it too. The copy is owned by resolvedConnection, which lives until the function
    // returns.
    connectionElement = resolvedConnection.get();
    ConnectionAttributes attrs(connectionElement->GetAttributes().begin(),
                               connectionElement->GetAttributes().end());
    // Checking after the resolver has run also catches a class that is empty in the resolved
    // element, before the factory has to choose by it.
    if (LookupString(attrs, TString(DataConnection::attrClass)).isEmpty())
        Malformed(u"the connection names no class.");
    RefCntPtr<DataConnection> connection = DataConnectionFactory::CreateConnection(attrs);

    // A connection without a relation element is accepted; one that has it must be a
    // SQLConnection, the type that takes the relation here.
    if (const DOMElement* relation = connectionElement->FindChild(TString(XMLTokens::tagRelation))) {
        const auto sql = DynamicPointerCast<SQLConnection>(connection);
        if (!sql)
            Malformed(u"a connection of the class \"" +
                      LookupString(attrs, TString(DataConnection::attrClass)) + u"\" has no relation.");
        sql->SetRelation(ReadRelation(*relation));
    }
    DataConnectionParser::ParseConnection(*connectionElement, *connection);

    auto dataSource = MakeRefCnt<DataSource>(element.GetAttribute(TString(XMLTokens::attrName)), connection);
    std::vector<DataSource::Column> columns;
    for (const DOMElement* column : element.FindChildren(TString(XMLTokens::tagColumn))) {
        DataSource::Column entry{column->GetAttribute(TString(XMLTokens::attrName)), DT_UNKNOWN};
        if (entry.name.isEmpty())
            Malformed(u"a column has no name.");
        // A missing data type leaves DT_UNKNOWN, but a present one that is not recognised, even an
        // empty one, is an error. DT_UNKNOWN in the result therefore means that the document did
        // not say.
        if (column->HasAttribute(TString(XMLTokens::attrDatatype))) {
            entry.type = DataTypeFromName(column->GetAttribute(TString(XMLTokens::attrDatatype)));
            if (entry.type == DT_UNKNOWN)
                Malformed(u"the column " + entry.name + u" has the unknown data type \"" +
                          column->GetAttribute(TString(XMLTokens::attrDatatype)) + u"\".");
        }
        columns.push_back(std::move(entry));
    }
    dataSource->SetColumns(std::move(columns));

    if (const DOMElement* extract = element.FindChild(TString(XMLTokens::tagExtract))) {
        const TString enabled = extract->GetAttribute(TString(XMLTokens::attrEnabled));
        // Only the exact false value switches the extract off, so an extract element without the
        // enabled attribute counts as enabled. Without the element, the default of a disabled
        // extract stays.
        dataSource->SetExtract({enabled != TString(XMLTokens::valueFalse),
                                extract->GetAttribute(TString(XMLTokens::attrIncrementalKey))});
    }
    return dataSource;
}

Registry<DataSourceParser::ConnectionResolver> DataSourceParser::sResolveConnectionRegistry;

namespace {

void ResolvePath(DOMElement& connection, std::u16string_view attribute, bool mustExist, bool folder) {
    const TString name(attribute);
    const TString value = connection.GetAttribute(name);
    if (value.isEmpty())
        return;
    // Backslashes are turned first, since the path library treats them as ordinary characters on
    // some platforms. Normalising works on the text alone and follows no symbolic links:
    // "data\old\..\sales.csv" becomes "data/sales.csv", and a relative path stays relative.
    const TPath path(TPath(value.replaced(u"\\", u"/")).GetStdPath().lexically_normal());
    // The check comes before the attribute is written, so a failure leaves the element unchanged,
    // and the message shows the path as the document spells it.
    if (mustExist && !(folder ? DirectoryExists(path) : FileExists(path)))
        throw DataSourceException(TString(folder ? u"The folder " : u"The file ") + value + u" does not exist.",
                                  DataSourceExceptionType::DataSourceNotFound);
    connection.SetAttribute(name, path.GenericString());
}

} // namespace

void DataSourceParser::ResolveFile(DOMElement& connection, std::u16string_view attribute, bool mustExist) {
    ResolvePath(connection, attribute, mustExist, false);
}

void DataSourceParser::ResolveDirectory(DOMElement& connection, std::u16string_view attribute, bool mustExist) {
    ResolvePath(connection, attribute, mustExist, true);
}

DataSourceRef DataSourceParser::Refresh(IWorkbookEditorProvider*, const DataSourceRef& dataSource,
                                        ValidatingConnector::Authenticator*, bool, const TString&, int) {
    if (!dataSource)
        ThrowLogicException(u"DataSourceParser.cpp", __LINE__, u"dataSource");
    const RefCntPtr<DataConnection> old = dataSource->GetMutableRootConnection();
    // The factory works from attributes alone; the relation and its names are held by the
    // connection object and have to be carried over separately below.
    RefCntPtr<DataConnection> connection = DataConnectionFactory::CreateConnection(old->GetConnectionInfo());
    if (const auto oldSql = DynamicPointerCast<SQLConnection>(old)) {
        const auto sql = DynamicPointerCast<SQLConnection>(connection);
        if (!sql)
            Malformed(u"the connection's class no longer makes a SQL connection.");
        sql->SetRelation(oldSql->GetRelation());
        sql->SetRelationNames(oldSql->GetRelationNames());
    }
    DataSourceRef refreshed = dataSource->Clone();
    // Replaces the connection that Clone made with the fresh one; the data source passed in keeps
    // its own.
    refreshed->SetRootConnection(connection);
    return refreshed;
}
