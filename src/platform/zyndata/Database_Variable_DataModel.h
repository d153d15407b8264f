#pragma once
// One database variable (prompt) of a SAP HANA analytic view or a SAP BW query: its name, the
// description the database gives it, the value the user answered (the prompt response) and the
// description the user gave instead of the database's.

#include "platform/zyncore/TString.h"

struct Database_Variable_DataModel {
    TString name;
    TString description;
    TString promptResponse;
    TString overrideDescription;
    friend bool operator==(const Database_Variable_DataModel&, const Database_Variable_DataModel&) = default;
};
