#pragma once
// Registration of the connectors' process-wide Boolean options (driver capabilities of the Hadoop
// family, the Oracle path-load switch, the PostgreSQL ANSI switch, Vertica's projection-query log).

#include "platform/zyndata/DataConnectionOption.h"

// Registers the ten options; run on every install, so a second run replaces each option.
void RegisterConnectionOptions();
// Stores the option under the name, first logging "Warning: Option is being registered twice: " and
// the name when the name is taken.
void RegisterConnectionOption(const TString& name, DataConnectionOption::Setter setter,
                              DataConnectionOption::Getter getter);
