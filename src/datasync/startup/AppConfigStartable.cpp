/*
 * Fills the platform's shared AppConfig with fixed values, paths and parsed options, then lets
 * InitializeRepositoryLocation choose the user repository.
 */
#include "datasync/startup/AppConfigStartable.h"

#include "datasync/startup/RepositoryLocation.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zynui/VeltaraCmdLine.h"

#include <vector>

namespace DataSync {

namespace {
constexpr int kBuildType = 1;
constexpr int kProductEdition = 7;
} // namespace

void AppConfigStartable::Start() {
    AppConfig& config = AppConfig::GetInstance();
    config.SetBuildType(kBuildType);
    config.SetTestMode(false);

    // Three levels above the folder of the running module, then down into "veltara-support".
    const TPath support =
        GetModuleDirectory() / TPath(u"..") / TPath(u"..") / TPath(u"..") / TPath(u"veltara-support");
    config.SetVeltaraSupportPath(support.NativeString() + u"/");

    config.SetUseProxyCredential(true);
    config.SetIsInteractive(false);
    config.SetProductEdition(kProductEdition);

    // No arguments are handed over, so the program's own command line does not reach these
    // options.
    std::vector<TString> errors;
    config.SetAppOptions(AppOptions(VeltaraCmdLine::ParseCmdLine(0, nullptr, errors)));
    if (!errors.empty())
        throw VeltaraException(errors);

    // Must follow SetAppOptions, because the choice of the folder reads the option "Root" from
    // there.
    InitializeRepositoryLocation();
}

void AppConfigStartable::Stop() {}

} // namespace DataSync
