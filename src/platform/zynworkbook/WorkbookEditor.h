#pragma once
// Edits one workbook document: adds and replaces its data sources. The document must outlive the
// editor.

#include "platform/zynworkbook/WorkbookDoc.h"

class WorkbookEditor {
public:
    explicit WorkbookEditor(WorkbookDoc& document) : m_document(document) {}
    WorkbookEditor(const WorkbookEditor&) = delete;
    WorkbookEditor& operator=(const WorkbookEditor&) = delete;

    WorkbookDoc& GetDocument() { return m_document; }
    Namespace& GetMutableNamespace() { return m_document.GetMutableNamespace(); }
    void AddDataSource(const DataSourceRef& dataSource) { GetMutableNamespace().AddDataSource(dataSource); }
    // Puts the new data source in the old one's place (at the end when the old one is not there).
    void ReplaceDataSource(const DataSourceRef& old, const DataSourceRef& replacement);

private:
    WorkbookDoc& m_document;
};
