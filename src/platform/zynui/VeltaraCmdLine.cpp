/*
 * Splits each argument into a name and a value at its first "=", collecting unusable arguments as
 * error texts instead of stopping. GetOptionValue then reads the resulting map.
 */
#include "platform/zynui/VeltaraCmdLine.h"

AppOptions::Map VeltaraCmdLine::ParseCmdLine(int argc, const char16_t* const* argv,
                                             std::vector<TString>& errors) {
    AppOptions::Map options;
    if (argc <= 0 || !argv)
        return options;
    // Index 0 is parsed like the rest, so argv must not start with the program name.
    for (int i = 0; i < argc; ++i) {
        const TString argument(argv[i]);
        int nameStart = 0;
        while (nameStart < 2 && nameStart < argument.GetLength() && argument[nameStart] == u'-')
            ++nameStart;
        const int equals = argument.Find(u'=');
        const int nameEnd = equals < 0 ? argument.GetLength() : equals;
        // Rejects "value" (no dash), "-" and "-=x" (empty name) and "---x" (third dash). The
        // length test comes first, so the index stays inside the text.
        if (nameStart == 0 || nameEnd <= nameStart || argument[nameStart] == u'-') {
            errors.push_back(u"Unrecognized command-line argument: " + argument);
            continue;
        }
        const TString name = argument.mid(nameStart, nameEnd - nameStart);
        // A repeated name keeps its last value, and only the first "=" splits: "-a=b=c" gives
        // "b=c".
        options[name] = equals < 0 ? TString(u"true") : argument.mid(equals + 1);
    }
    return options;
}

TString GetOptionValue(const AppOptions::Map& options, const TString& name) {
    const auto it = options.find(name);
    // An absent option and one given as "-Name=" both read as empty.
    return it == options.end() ? TString() : it->second;
}
