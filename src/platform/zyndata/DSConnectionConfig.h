#pragma once
// A connection configuration of a data source: the base of the relational and the hierarchical
// (cube) kinds. Adds the start of an edit (Init, from the caller's connector parameters) and the
// creation of the data source's connection from the edited attributes.

#include "platform/zyndata/BaseConnectionConfig.h"
#include "platform/zyndata/DSConnectorParams.h"
#include "platform/zyndata/IWorkbookEditorProvider.h"

class DSConnectionConfig : public BaseConnectionConfig {
public:
    // Results of CreateDataSource.
    static constexpr int kCreated = 0;
    static constexpr int kNoDataSource = 1;

    DSConnectionConfig(RefCntPtr<DataSource> dataSource, int flags);
    ~DSConnectionConfig() override;

    // Keeps the parameters and copies the server, port and user name that they give into the
    // attributes. An empty pointer reaches the null-reference hook.
    virtual void Init(RefCntPtr<DSConnectorParams> parameters);
    // Gives the data source a new root connection made from the attributes (the relation of the old
    // one kept), disconnected so that the next connect uses them. kCreated, or kNoDataSource.
    virtual int CreateDataSource(IWorkbookEditorProvider* provider);

    RefCntPtr<DSConnectorParams> GetParameters() const { return m_parameters; }

private:
    RefCntPtr<DSConnectorParams> m_parameters;
};
