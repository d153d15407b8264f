#pragma once
// Qt's text to TString and back, UTF-16 unit for unit.

#include "platform/zyncore/TString.h"

#include <QString>

TString QStringToTString(const QString& text);
QString TStringToQString(const TString& text);
