#include "platform/zynworkbook/TempWorkbookEditorProvider.h"

TempWorkbookEditorProvider::TempWorkbookEditorProvider() = default;

TempWorkbookEditorProvider::~TempWorkbookEditorProvider() = default;
