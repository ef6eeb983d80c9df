#pragma once

// The till's printers as a workstation has them set up, for a benchmark that opens the till: the
// receipt printer writes its jobs into root/jobs, every other printer to nowhere, and drive C is
// root/c. The engine settings' file must be set first.
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"

#include <QDir>
#include <QSettings>
#include <QString>

inline void setUpTillPrinters(const QString &root)
{
    QDir().mkpath(root + QStringLiteral("/jobs"));
    EngineSettings::setDriveFolder('C', root + QStringLiteral("/c"));
    EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Niets"),
                             QStringLiteral("file:/dev/null"));
    EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                             QStringLiteral("folder:") + root + QStringLiteral("/jobs"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
    printerSettings()->setValue(QStringLiteral("ReparatiebonPrinter"),
                                QStringLiteral("Bonprinter on USB001"));
}
