#pragma once
// Stand-ins for the callbacks of connector classes that are not part of this build yet. Each one is
// named after the function it stands for (a template argument), so two classes that share a callback
// share its stand-in too. Calling one raises a DataSourceException (unsupported platform) saying that
// the connector is not available yet; the matcher, the external destructor and the option accessors,
// which must not fail, answer as described below.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zyndata/IProtocol.h"
#include "platform/zyndata/ProtocolBase.h"
#include "platform/zyndata/ValidatingConnector.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

class BaseConnectionConfig;
class BaseDialect;
class DataSource;
class WorkbookEditor;

namespace PendingHook {

// The name of the missing function, usable as a template argument.
template <std::size_t N> struct Name {
    char16_t text[N];
    constexpr Name(const char16_t (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::u16string_view view() const { return std::u16string_view(text, N - 1); }
};

// "The connector is not available yet: <what>", with the attributes' class when known; type 27.
[[noreturn]] void ThrowNotAvailable(std::u16string_view what, const ConnectionAttributes* attrs);

template <Name F> RefCntPtr<DataConnection> Connection(const ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> const BaseDialect* VersionSelector(const VersionNumber&) {
    ThrowNotAvailable(F.view(), nullptr);
}
template <Name F>
const BaseDialect* DriverSelector(const ConnectionAttributes& attrs, const VersionNumber&,
                                  const VersionNumber*) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> ProtocolRef Creator(const ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> bool ConnectOnThread(const ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> void Normaliser(ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> DriverBitness Bitness(const ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
// A matcher decides whether a pooled protocol can be reused, so it must not fail a connect: until the
// named matcher exists, the platform's base rule (every attribute with a value agrees) answers.
template <Name F> bool Matcher(const ConnectionAttributes& a, const ConnectionAttributes& b) {
    return ProtocolBase::MatchesConnectionAttr(a, b);
}
template <Name F> DataConnectionDiagnostics::DriverSet DriverEnumerator(ConnectionAttributes attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> ConnectionAttributes KeychainExtractor(ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> bool ImpersonationValidator(const ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> void CreateDatabase(const ConnectionAttributes& attrs, const Collation&) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> void DeleteDatabase(const ConnectionAttributes& attrs) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F>
RefCntPtr<DataSource> ValidationMethod(WorkbookEditor&, ConnectionAttributes& attrs, RefCntPtr<DataSource>,
                                       ValidatingConnector::Authenticator&) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F>
ValidatingConnector::ExtractAction
ExtractValidator(WorkbookEditor&, ConnectionAttributes& attrs, RefCntPtr<DataSource>,
                 ValidatingConnector::Authenticator&, RefCntPtr<DataConnection>) {
    ThrowNotAvailable(F.view(), &attrs);
}
template <Name F> RefCntPtr<BaseConnectionConfig> ConfigCreator(RefCntPtr<DataSource>) {
    ThrowNotAvailable(F.view(), nullptr);
}
// Runs at shutdown: a connector that was never built holds nothing to release.
template <Name F> void ExtDestructor() {}
// Option getters answer false (no driver of a missing connector supports anything); setters keep
// nothing, since nothing reads the option until its connector exists.
template <Name F> bool OptionGetter() {
    return false;
}
template <Name F> void OptionSetter(bool) {}

} // namespace PendingHook
