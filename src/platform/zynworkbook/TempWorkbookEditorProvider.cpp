/*
 * Builds the document before the editor, which keeps a reference to it: member order matters.
 */
#include "platform/zynworkbook/TempWorkbookEditorProvider.h"

#include "platform/zyndoc/WorkbookUtils.h"

TempWorkbookEditorProvider::TempWorkbookEditorProvider()
    : m_document(u"temp", WorkbookUtils::GetZyndocServices()), m_editor(m_document) {}

TempWorkbookEditorProvider::~TempWorkbookEditorProvider() = default;
