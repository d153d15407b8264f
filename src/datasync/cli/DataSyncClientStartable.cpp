/*
 * Creates the Qt application without arguments and defines the destructor where QCoreApplication
 * is a complete type.
 */
#include "datasync/cli/DataSyncClientStartable.h"

#include <QCoreApplication>

DataSyncClientStartable::DataSyncClientStartable()
    : m_application(std::make_unique<QCoreApplication>(m_argumentCount, nullptr)) {}

DataSyncClientStartable::~DataSyncClientStartable() = default;
