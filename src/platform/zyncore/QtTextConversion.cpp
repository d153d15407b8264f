/*
 * Both directions pass the length explicitly, so null characters inside the text do not cut it
 * short.
 */
#include "platform/zyncore/QtTextConversion.h"

TString QStringToTString(const QString& text) {
    return TString(reinterpret_cast<const char16_t*>(text.utf16()),
                   static_cast<TString::size_type>(text.size()));
}

QString TStringToQString(const TString& text) {
    return QString::fromUtf16(text.str().data(), text.GetLength());
}
