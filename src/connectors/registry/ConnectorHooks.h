#pragma once
// Hooks the registration runs per class once the class's connection is registered, and the dialect
// selector of the class that keeps the dialect its connection was built with.

#include "platform/zyncore/TString.h"
#include "platform/zyncore/VersionNumber.h"

class BaseDialect;

// Gives the class the platform's default connection-dialog configuration, when its connection is
// registered; otherwise nothing.
void RegisterMySQLDialogConfig(const TString& classAttr);
// Always null: the connection keeps its own dialect.
const BaseDialect* NoDialect(const VersionNumber& serverVersion);
