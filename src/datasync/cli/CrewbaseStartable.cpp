#include "datasync/cli/CrewbaseStartable.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/ProductNames.h"
#include "platform/zyncore/StaticRepository.h"
#include "platform/zyncore/VeltaraException.h"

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
    if (!QCoreApplication::instance())
        throw DataSyncExceptionFactory::Instance().CreateException(12, kMessageNoApplication);
    try {
        Initialize(false);
        OnInitialized();
    } catch (const VeltaraException& e) {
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
    m_staticRepositoryInitialized = staticRepositoryInitialized;
    if (!m_staticRepositoryInitialized)
        InitializeStaticRepository();
}

void CrewbaseStartable::Deinitialize() {
    if (!m_staticRepositoryInitialized)
        DeinitializeStaticRepository();
}

} // namespace DataSync
