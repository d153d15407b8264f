#pragma once
// A workbook-editor provider handing out an editor its caller owns, which must outlive the provider.

#include "platform/zyndata/IWorkbookEditorProvider.h"
#include "platform/zynworkbook/WorkbookEditor.h"

class SimpleWorkbookEditorProvider : public IWorkbookEditorProvider {
public:
    explicit SimpleWorkbookEditorProvider(WorkbookEditor& editor) : m_editor(editor) {}

    WorkbookEditor& GetEditor() override { return m_editor; }

private:
    WorkbookEditor& m_editor;
};
