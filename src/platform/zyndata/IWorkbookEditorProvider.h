#pragma once
// What the data layer sees of the workbook editor: the object that provides one. The editor belongs
// to a library above this one; the data layer only keeps the provider for the session it serves and
// hands its editor on to the validators of a refresh.

#include "platform/zynsys/RefCntObject.h"

class WorkbookEditor;

class IWorkbookEditorProvider : public RefCntObject {
public:
    ~IWorkbookEditorProvider() override = default;

    virtual WorkbookEditor& GetEditor() = 0;
};
