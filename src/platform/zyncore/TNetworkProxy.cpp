/*
 * Hands out the proxy's host name and credentials, converted from Qt's text to TString on each
 * call.
 */
#include "platform/zyncore/TNetworkProxy.h"

#include "platform/zyncore/QtTextConversion.h"

TString TNetworkProxy::GetHostName() const {
    return QStringToTString(m_proxy.hostName());
}

TString TNetworkProxy::GetUser() const {
    return QStringToTString(m_proxy.user());
}

TString TNetworkProxy::GetPassword() const {
    return QStringToTString(m_proxy.password());
}
