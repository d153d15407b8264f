/*
 * Opens the archive, parses its document and hands the data source found there to the editor. The
 * order matters: the document's path is asked for once the archive is open, and the editor is
 * touched last, so a parse failure leaves its namespace unchanged.
 */
#include "platform/zynworkbook/LoadFromRepository.h"

#include "platform/zyncore/DOM.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/XMLTokens.h"
#include "platform/zynworkbook/SimpleWorkbookEditorProvider.h"

DataSourceRef LoadFromRepository(WorkbookEditor& editor, ArchiveWorkbook& archive, const TString& path) {
    archive.Open(path, ArchiveFile::kDocument | ArchiveFile::kDataFiles);
    DOM dom;
    if (!dom.SetFromXMLFile(archive.GetArchive().GetDocumentPath()))
        throw DataSourceException(dom.GetErrors(), DataSourceExceptionType::ConfigurationError);
    const DOMElement* element = dom.FindElement(TString(XMLTokens::tagDatasource));
    // The archive workbook stays open here although nothing was added to the editor.
    if (!element)
        return nullptr;
    const auto provider = MakeRefCnt<SimpleWorkbookEditorProvider>(editor);
    DataSourceRef dataSource = DataSourceParser::SetFromDOMElement(provider.get(), *element, nullptr);
    editor.AddDataSource(dataSource);
    return dataSource;
}
