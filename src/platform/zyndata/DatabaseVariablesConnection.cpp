/*
 * Answers a request for one table's variables with a null reference, not an empty collection.
 */
#include "platform/zyndata/DatabaseVariablesConnection.h"

VariablesCollectionRef DatabaseVariablesConnection::EnumerateVariables(const QualifiedName&,
                                                                       const TString&) const {
    return {};
}
