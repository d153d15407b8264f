/*
 * Makes a table name from a file path by cutting the folder part, then replacing the last dot.
 */
#include "platform/zynmixins/TextConnectionHelpers.h"

TString TextConnectionHelpers::TableFromFile(const TString& fileName) {
    std::u16string name = fileName.str();
    const std::size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos)
        name = name.substr(slash + 1);
    // Searched after the folder is cut, so the dot in "v1.2/orders" is not taken for an extension.
    const std::size_t dot = name.find_last_of(u'.');
    // A leading dot stays: ".profile" has its only dot at 0.
    if (dot != std::u16string::npos && dot > 0)
        name[dot] = u'#';
    return TString(name);
}
