#pragma once
// Codes of the authentication a connection page offers: the mode says which kind of choice it shows,
// the options are the choices themselves. Only the numbers are fixed; connectors pass them as given.

struct AuthenticationEnums {
    enum Mode : int {
        ModeNone = 0,
        ModeUsernamePassword = 1,
        ModeUsernamePasswordOptional = 2,
        ModeChoice = 3,
        ModeChoiceWithAlternative = 4,
        ModeChoiceOrNone = 5,
        ModeHadoop = 6,
        ModeToken = 7,
        ModeSapLogon = 8,
    };
    enum AuthOption : int {
        OptionUsernamePassword = 0,
        OptionAlternativeAccount = 1,
        OptionOperatingSystem = 2,
        OptionIntegrated = 3,
        OptionKerberos = 4,
        OptionNoAuthentication = 5,
        OptionVirtualNode = 6,
        OptionOAuth = 7,
        OptionIntegratedWorkbook = 8,
    };
};
