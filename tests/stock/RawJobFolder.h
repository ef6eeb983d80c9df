#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>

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
