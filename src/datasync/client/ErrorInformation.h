#pragma once
// An error report sent to the service: a client message by identifier, its arguments, its unformatted
// text and the time it happened.

#include "datasync/client/JsonFieldHelpers.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdint>
#include <vector>

namespace DataSync {

class ErrorInformation {
public:
    ErrorInformation() = default;
    ErrorInformation(std::int32_t errorId, std::vector<TString> errorArguments, const TString& errorFormat,
                     const TString& errorFormatUs, const boost::posix_time::ptime& errorTime);
    virtual ~ErrorInformation();

    // The object's JSON text: the body of the error report.
    virtual TString ToJsonText() const;
    virtual JsonObject ToJson() const;
    // Every member is required (category 0, message 86); nothing changes when one is missing.
    virtual void FromJson(const JsonObject& object);

    std::int32_t GetErrorId() const { return m_errorId; }
    const std::vector<TString>& GetErrorArguments() const { return m_errorArguments; }
    const TString& GetErrorFormat() const { return m_errorFormat; }
    const TString& GetErrorFormatUs() const { return m_errorFormatUs; }
    const boost::posix_time::ptime& GetErrorTime() const { return m_errorTime; }

private:
    std::int32_t m_errorId = 0;
    std::vector<TString> m_errorArguments;
    TString m_errorFormat;
    TString m_errorFormatUs;
    boost::posix_time::ptime m_errorTime;
};

} // namespace DataSync
