/*
 * Lets code look up and fill message texts without depending on a concrete catalogue;
 * ExceptionFactory::FormatAndLog formats through it.
 */
#pragma once
// A message catalogue: format texts addressed by integer identifier, with "%s" placeholders filled
// in order.

#include "platform/zyncore/TString.h"

#include <vector>

namespace DataSync {

class IDataSyncMessages {
public:
    virtual void AddMessage(int id, const TString& text) = 0;
    virtual TString GetMessage(int id) const = 0;
    // Takes any number of arguments; the overloads below take five down to none as separate
    // parameters, so callers with a fixed count need no vector.
    virtual TString FormatMessage(int id, const std::vector<TString>& arguments) const = 0;
    virtual TString FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3,
                                  const TString& a4, const TString& a5) const = 0;
    virtual TString FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3,
                                  const TString& a4) const = 0;
    virtual TString FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3) const = 0;
    virtual TString FormatMessage(int id, const TString& a1, const TString& a2) const = 0;
    virtual TString FormatMessage(int id, const TString& a1) const = 0;
    virtual TString FormatMessage(int id) const = 0;
    // Virtual, so that a catalogue can be deleted through a pointer to this interface.
    virtual ~IDataSyncMessages() = default;
};

} // namespace DataSync
