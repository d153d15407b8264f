#pragma once
// Texts that hold secrets: one heap TString behind an owning pointer, overwritten with zeros before it
// is released, so no copy of a password outlives its holder.

#include "datasync/client/JsonFieldHelpers.h"
#include "platform/zyncore/TString.h"

#include <cstddef>
#include <memory>

namespace DataSync {

// Overwrites the characters with zeros, then destroys the text in place.
void DestroySecureTString(TString& text);
// As DestroySecureTString, then frees it. Accepts null.
void DeleteSecureTString(TString* text);

struct SecureTStringDeleter {
    void operator()(TString* text) const { DeleteSecureTString(text); }
};
using SecureTString = std::unique_ptr<TString, SecureTStringDeleter>;

// Takes the source's text over and leaves the source empty and wiped, so no second copy remains.
SecureTString NewSecureTString(TString& source);
SecureTString NewSecureTString(TString&& source);

void ZeroBuffer(void* buffer, std::size_t length);

// Overwrites every string held in the JSON value (recursively) with zeros.
void WipeJsonStrings(JsonValue& value);

} // namespace DataSync
