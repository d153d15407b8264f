/*
 * Reads the logon file into sections of numbered items and joins three of them by number: Item3 of
 * Description names an entry whose server and system number are Item3 of their own sections.
 */
#include "platform/zynmixins/SapBWConnectionHelpers.h"

#include "platform/zyndata/DataConnection.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Section name -> item number -> value.
using Sections = std::map<TString, std::map<int, TString>>;

// A file that cannot be opened gives no lines and so no sections.
Sections ReadIni(const TPath& path) {
    Sections sections;
    std::ifstream in(path.GetStdPath());
    std::string line;
    TString section;
    while (std::getline(in, line)) {
        const TString text = TString::fromUtf8(line).trimmed();
        if (text.isEmpty() || text[0] == u';')
            continue;
        if (text[0] == u'[' && text.endsWith(u"]")) {
            section = text.mid(1, text.GetLength() - 2).trimmed();
            continue;
        }
        const int eq = text.Find(u'=');
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        const TString key = text.left(eq).trimmed();
        if (!key.startsWith(u"Item", TString::CaseInsensitive))
            continue;
        bool ok = false;
        // "Item12" gives 12; a key whose rest is no number is skipped.
        const int item = key.mid(4).toInt(&ok);
        // A repeated item in a section overwrites the earlier value.
        if (ok)
            sections[section][item] = text.mid(eq + 1).trimmed();
    }
    return sections;
}

} // namespace

TPath SapBWConnectionHelpers::LocateSapLogonIniFile() {
    const char* file = std::getenv("SAPLOGON_INI_FILE");
    return file && *file ? TPath(TString::fromUtf8(file)) : TPath();
}

void SapBWConnectionHelpers::GetDefinedConnections(std::vector<TString>& names,
                                                   std::map<TString, ConnectionAttributes>& connections) {
    names.clear();
    connections.clear();
    const TPath file = LocateSapLogonIniFile();
    if (file.IsEmpty())
        return;
    Sections sections = ReadIni(file);
    // The map is ordered by number, so Item2 comes before Item10. Of entries sharing a name, the
    // lowest number is kept.
    for (const auto& [item, name] : sections[u"Description"]) {
        if (name.isEmpty() || connections.count(name))
            continue;
        names.push_back(name);
        // A missing server or system number becomes an empty text, as operator[] adds an empty
        // item.
        connections[name] = {
            {TString(DataConnection::attrServer), sections[u"Server"][item]  },
            {TString(attrSystemNumber),           sections[u"Database"][item]}
        };
    }
}
