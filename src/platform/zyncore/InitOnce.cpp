/*
 * Demangles both type names so the log shows readable C++ types, and lets the header's templates
 * report a failed cast without including the logging header.
 */
#include "platform/zyncore/InitOnce.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/TFormatString.h"

#include <boost/core/demangle.hpp>

void InitOnceDetail::LogFailedCast(const boost::any& held, const std::type_info& wanted) {
    const TString heldName = TString::fromUtf8(boost::core::demangle(held.type().name()));
    const TString wantedName = TString::fromUtf8(boost::core::demangle(wanted.name()));
    LogMessage(
        TFormatString(u"InitOnceHelper failed any_cast from '%1' to '%2'").arg(heldName).arg(wantedName));
}
