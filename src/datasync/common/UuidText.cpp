/*
 * Spells out the identifier's bytes with a digit table, independent of locale and stream settings.
 */
#include "datasync/common/UuidText.h"

namespace DataSync {

TString UuidToTString(const boost::uuids::uuid& id) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    TString text;
    // 16 bytes give 32 digits, plus 4 dashes.
    text.reserve(36);
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        // High half first: the byte 0x3f becomes "3f".
        text += kDigits[id.data[i] >> 4];
        text += kDigits[id.data[i] & 0x0f];
    }
    return text;
}

} // namespace DataSync
