#pragma once
// A workbook-editor provider for work that has no open workbook: the session's protocol pool and
// one-off loads of a data source get one of their own.

#include "platform/zyndata/IWorkbookEditorProvider.h"

class TempWorkbookEditorProvider : public IWorkbookEditorProvider {
public:
    TempWorkbookEditorProvider();
    ~TempWorkbookEditorProvider() override;
};
