#pragma once
// A workbook document: its name, the document layer's services it was made with and the data sources
// it holds (its namespace). Edited through a WorkbookEditor.

#include "platform/zyndata/Namespace.h"
#include "platform/zyndoc/ZyndocServices.h"
#include "platform/zynsys/RefCntPtr.h"

class WorkbookDoc {
public:
    WorkbookDoc(TString name, RefCntPtr<ZyndocServices> services)
        : m_name(std::move(name)), m_services(std::move(services)) {}
    WorkbookDoc(const WorkbookDoc&) = delete;
    WorkbookDoc& operator=(const WorkbookDoc&) = delete;

    const TString& GetName() const { return m_name; }
    const RefCntPtr<ZyndocServices>& GetServices() const { return m_services; }
    const Namespace& GetNamespace() const { return m_namespace; }
    Namespace& GetMutableNamespace() { return m_namespace; }

private:
    TString m_name;
    RefCntPtr<ZyndocServices> m_services;
    Namespace m_namespace;
};
