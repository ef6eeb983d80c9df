#pragma once

#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSettings>
#include <gtest/gtest.h>

// The receipt printer of the print function ReparatiebonPrinter ("Bonprinter on USB001", printer
// settings kept in settingsFolder) sends its raw jobs to jobFolder, which is made.
inline void receiptPrinterToFolder(const QString &settingsFolder, const QString &jobFolder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
    printerSettings()->setValue(ReparatiebonPrinter, QStringLiteral("Bonprinter on USB001"));
    QDir().mkpath(jobFolder);
    EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                             QStringLiteral("folder:") + jobFolder);
}

// The raw jobs sent to a job folder, in the order sent, taken out of the folder.
inline QList<QByteArray> takeRawJobs(const QString &jobFolder)
{
    QList<QByteArray> sent;
    QDir folder(jobFolder);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        sent << file.readAll();
        file.close();
        folder.remove(name);
    }
    return sent;
}
