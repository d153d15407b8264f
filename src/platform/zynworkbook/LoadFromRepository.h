#pragma once
// Loads the data source of an archive file into a workbook: the archive is opened into the archive
// workbook (document and data files), its <datasource> element read and the data source added to the
// editor's document.

#include "platform/zyndata/DataSource.h"
#include "platform/zyndoc/ArchiveWorkbook.h"
#include "platform/zynworkbook/WorkbookEditor.h"

// Null when the document holds no <datasource>; an unreadable archive or document raises.
DataSourceRef LoadFromRepository(WorkbookEditor& editor, ArchiveWorkbook& archive, const TString& path);
