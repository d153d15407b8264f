/*
 * Swaps data sources in the document's namespace by removing one and adding the other.
 */
#include "platform/zynworkbook/WorkbookEditor.h"

void WorkbookEditor::ReplaceDataSource(const DataSourceRef& old, const DataSourceRef& replacement) {
    if (old == replacement)
        return;
    GetMutableNamespace().RemoveDataSource(old);
    GetMutableNamespace().AddDataSource(replacement);
}
