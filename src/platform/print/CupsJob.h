#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// A print file handed to a CUPS queue so that what became of it is known. Qt's own CUPS engine
// submits its file and drops the answer, so a queue that rejects jobs or a job that is aborted at
// once would pass for printed. Here the queue must accept jobs, the job must get its number, and the
// job is watched for a moment: aborted or cancelled in that time is a failure. A job still waiting or
// printing when the moment is over has gone to the printer.
using CupsOptions = QList<std::pair<QByteArray, QByteArray>>;

// Submits the file (printed as it is: PDF, PostScript, raw bytes) to the queue, with the job's title
// and the CUPS options. A failure carries a Dutch message naming the printer; nothing is shown.
Result submitCupsFile(const QString &queue, const QString &path, const QString &title,
                      const CupsOptions &options);

// How long a submitted job is watched, in milliseconds (a test may shorten or lengthen it);
// returns the previous value.
int setCupsJobWatchTime(int milliseconds);
