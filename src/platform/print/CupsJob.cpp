/*
 * Hands a file to a CUPS queue and reports whether the job survived its first moments.
 * submitCupsFile looks the queue up, passes the options on, submits the file and then polls
 * jobState every 50 ms until the job ends or watchTime has passed. The calling thread is blocked
 * meanwhile. watchTime is the one setting kept between calls, and it is not guarded by a lock.
 */
#include "platform/print/CupsJob.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cups/cups.h>

#include <vector>

namespace
{

// Milliseconds; read anew on each round of the watch loop.
int watchTime = 1000;

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The job's state and the printer's message about it; IPP_JSTATE_PENDING when it cannot be asked.
std::pair<ipp_jstate_t, QString> jobState(int job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    // cupsDoRequest frees the request itself, so just the response is deleted below.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // Pending as the default makes a failed query count as "not known yet": the watch loop asks
    // again instead of reporting a failure.
    std::pair<ipp_jstate_t, QString> state{IPP_JSTATE_PENDING, QString()};
    if (response) {
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            state.first = static_cast<ipp_jstate_t>(ippGetInteger(a, 0));
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            state.second = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        ippDelete(response);
    }
    return state;
}

QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral(" (") + reason + QStringLiteral(")");
}

} // namespace

int setCupsJobWatchTime(int milliseconds)
{
    // A negative time becomes 0, with which the job's state is still asked once.
    return std::exchange(watchTime, qMax(0, milliseconds));
}

Result submitCupsFile(const QString &queue, const QString &path, const QString &title,
                      const CupsOptions &options)
{
    // "name/instance" is a set of options of the queue "name".
    const QString name = queue.section(u'/', 0, 0);
    const QByteArray printer = name.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
    if (!dest)
        return Result::failure(
            QStringLiteral("De printer %1 is niet gevonden; er is niets afgedrukt.").arg(name));
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A queue that does not report the attribute is taken to accept jobs. The value points into
    // dest, so it must be compared before cupsFreeDests.
    const bool refuses = accepting && QByteArray(accepting).compare("false", Qt::CaseInsensitive) == 0;
    cupsFreeDests(1, dest);
    if (refuses)
        return Result::failure(
            QStringLiteral("De printer %1 neemt geen afdrukopdrachten aan; er is niets afgedrukt.")
                .arg(name));

    std::vector<cups_option_t> cupsOptions;
    cupsOptions.reserve(size_t(options.size()));
    // The entries borrow the bytes held by options, which outlives the call below. The casts are
    // there because cups_option_t has non-const pointers; nothing is written through them.
    for (const auto &[option, value] : options)
        cupsOptions.push_back(
            cups_option_t{const_cast<char *>(option.constData()), const_cast<char *>(value.constData())});
    const QByteArray file = QFile::encodeName(path);
    const QByteArray jobTitle = title.toUtf8();
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), file.constData(), jobTitle.constData(),
                       int(cupsOptions.size()), cupsOptions.empty() ? nullptr : cupsOptions.data());
    // CUPS job numbers start at 1; 0 means no job was made, and lastCupsError has to be read
    // before another CUPS call replaces it.
    if (job == 0)
        return Result::failure(withReason(
            QStringLiteral("De printer %1 heeft de afdrukopdracht geweigerd; er is niets afgedrukt.")
                .arg(name),
            lastCupsError()));

    // A job the queue cannot print (its device fails at once, a filter is missing) ends as aborted
    // within moments; one that waits or prints on is the printer's from here.
    QElapsedTimer watched;
    watched.start();
    for (;;) {
        const auto [state, reason] = jobState(job);
        if (state == IPP_JSTATE_COMPLETED)
            return Result::success();
        if (state == IPP_JSTATE_ABORTED)
            return Result::failure(withReason(
                QStringLiteral("De afdrukopdracht op %1 is afgebroken en niet afgedrukt.").arg(name),
                reason));
        if (state == IPP_JSTATE_CANCELED)
            return Result::failure(withReason(
                QStringLiteral("De afdrukopdracht op %1 is geannuleerd en niet afgedrukt.").arg(name),
                reason));
        // Tested after the state, so a job that ended just in time is still reported for what it
        // became.
        if (watched.elapsed() >= watchTime)
            return Result::success();
        QThread::msleep(50);
    }
}
