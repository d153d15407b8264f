#pragma once
// A workbook-editor provider for work that has no open workbook: the session's protocol pool and
// one-off loads of a data source get one of their own, with a document "temp" of its own.

#include "platform/zyndata/IWorkbookEditorProvider.h"
#include "platform/zynworkbook/WorkbookDoc.h"
#include "platform/zynworkbook/WorkbookEditor.h"

class TempWorkbookEditorProvider : public IWorkbookEditorProvider {
public:
    TempWorkbookEditorProvider();
    ~TempWorkbookEditorProvider() override;

    WorkbookEditor& GetEditor() override { return m_editor; }

private:
    WorkbookDoc m_document;
    WorkbookEditor m_editor;
};
