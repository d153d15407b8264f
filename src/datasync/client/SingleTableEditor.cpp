/*
 * Replaces the first table relation visited, keeping its name, attributes and columns; the flag is
 * never reset, so one editor makes one replacement.
 */
#include "datasync/client/SingleTableEditor.h"

#include "platform/zynmixins/TextConnectionHelpers.h"

namespace Crewbase {

void SingleTableEditor::VisitSQLTableRelation(const SQLTableRelation& relation) {
    if (m_replaced)
        return;
    QualifiedName table;
    table.PushValue(TextConnectionHelpers::TableFromFile(m_fileName));
    Push(MakeRefCnt<SQLTableRelation>(relation.GetName(), table, relation.GetAttributes(),
                                      relation.GetColumns()));
    m_replaced = true;
}

} // namespace Crewbase
