/*
 * Sets a query's text and command flag together, replacing both.
 */
#include "platform/zyndata/Query.h"

void Query::SetQueryString(const TString& text, bool isCommand) {
    m_text = text;
    m_isCommand = isCommand;
}
