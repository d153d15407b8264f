#pragma once
// Gives the single table of a text-scan data source the table name of a new file: the first table
// relation of the tree becomes one named after the file; every other relation is cloned as it is.

#include "platform/zyndata/RelationCloner.h"
#include "platform/zyndata/SQLTableRelation.h"

namespace Crewbase {

class SingleTableEditor : public RelationCloner {
public:
    explicit SingleTableEditor(TString fileName) : m_fileName(std::move(fileName)) {}

    // The first visit pushes the renamed table; later ones push nothing, which keeps them as they were.
    void VisitSQLTableRelation(const SQLTableRelation& relation) override;

private:
    bool m_replaced = false;
    TString m_fileName;
};

} // namespace Crewbase
