/*
 * Start requires a Qt application object, then runs Initialize, the OnInitialized hook, the
 * connector registration and the setting of the authenticator; Stop runs the OnStopping hook and
 * then Deinitialize. The flag kept by Initialize decides whether Deinitialize also takes down the
 * static repository. The thread set-up and clean-up calls name no thread, so Start and Stop belong
 * on the same one.
 */
#include "datasync/cli/CrewbaseStartable.h"

#include "connectors/registry/RegisterProDataServer.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/ProductNames.h"
#include "datasync/startup/InitializeThreadContexts.h"
#include "platform/zyncore/CancelMgr.h"
#include "platform/zyncore/ProcessContext.h"
#include "platform/zyncore/RServeConfig.h"
#include "platform/zyncore/StaticRepository.h"
#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynui/AuthenticateDS.h"
#include "platform/zynui/RegisterDesktopDataSources.h"

#include <QCoreApplication>
#include <QString>

namespace DataSync {
namespace {

constexpr int kMessageNoApplication = 142;
constexpr int kMessageStartFailed = 78;
constexpr int kMessageStopFailed = 107;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

} // namespace

void CrewbaseStartable::Start() {
    // Tested outside the try, so message 142 is not wrapped again as message 78.
    if (!QCoreApplication::instance())
        throw DataSyncExceptionFactory::Instance().CreateException(12, kMessageNoApplication);
    try {
        Initialize(false);
        // The hook runs with the repository and the thread contexts ready but before the
        // connectors are registered.
        OnInitialized();
        // Every connector of the build registers with the data layer when the registration below runs.
        RegisterProDataServer::Install(true);
        ProcessContext::GetMutable().SetRServeConfig(MakeRefCnt<RServeConfig>());
        RegisterDesktopDataSources registration;
        registration.RegisterAll();
        ValidatingConnector::sAuthenticator = &AuthenticateDS::GetInstance();
    } catch (const VeltaraException& e) {
        // Only the platform's exception type is translated, its messages joined into one argument;
        // other exceptions leave unchanged.
        throw DataSyncExceptionFactory::Instance().CreateException(12, kMessageStartFailed,
                                                                   e.GetConcatenatedMessages());
    }
}

void CrewbaseStartable::Stop() {
    try {
        OnStopping();
        Deinitialize();
    } catch (const VeltaraException& e) {
        throw DataSyncExceptionFactory::Instance().CreateException(12, kMessageStopFailed,
                                                                   e.GetConcatenatedMessages());
    }
}

void CrewbaseStartable::Initialize(bool staticRepositoryInitialized) {
    QCoreApplication::setOrganizationDomain(QStringLiteral("veltara.com"));
    QCoreApplication::setOrganizationName(QStringLiteral("Veltara"));
    QCoreApplication::setApplicationName(ToQString(kProductDisplayName));
    // Stored because Deinitialize takes no argument and must leave alone a repository that the
    // caller set up.
    m_staticRepositoryInitialized = staticRepositoryInitialized;
    if (!m_staticRepositoryInitialized)
        InitializeStaticRepository();
    InitializeThreadContexts();
    CancelMgr::InitThread();
}

void CrewbaseStartable::Deinitialize() {
    // A null pool means there is nothing to close. Protocols are closed while the thread's
    // contexts and the repository still exist.
    if (ProtocolPool* pool = ProtocolPool::Get())
        pool->CloseAllProtocols();
    CancelMgr::CleanupThread();
    ThreadContext::CleanupThread();
    if (!m_staticRepositoryInitialized)
        DeinitializeStaticRepository();
}

} // namespace DataSync
