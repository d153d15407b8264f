/*
 * Moves secrets into heap texts that are wiped before they are freed, and wipes raw buffers and
 * JSON strings in place.
 */
#include "datasync/client/SecureTString.h"

#include <cstring>
#include <string>

namespace DataSync {

void DestroySecureTString(TString& text) {
    WipeTString(text);
    // Ends the object's lifetime without freeing its memory, so the caller must neither use it nor
    // let it be destroyed again.
    text.~TString();
}

void DeleteSecureTString(TString* text) {
    if (!text)
        return;
    WipeTString(*text);
    delete text;
}

SecureTString NewSecureTString(TString& source) {
    SecureTString target(new TString(std::move(source)));
    // A short text lives inside the source object itself, so the move copied it: wipe what is left.
    WipeTString(source);
    return target;
}

SecureTString NewSecureTString(TString&& source) {
    return NewSecureTString(source);
}

void ZeroBuffer(void* buffer, std::size_t length) {
    if (buffer && length > 0)
        explicit_bzero(buffer, length);
}

void WipeJsonStrings(JsonValue& value) {
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        // Growing to the capacity brings leftovers of an earlier, longer value into the wiped
        // range, and needs no reallocation that would leave the old buffer behind.
        text.resize(text.capacity());
        ZeroBuffer(text.data(), text.size());
        text.clear();
    } else if (value.is_structured()) {
        for (JsonValue& child : value)
            WipeJsonStrings(child);
    }
}

} // namespace DataSync
