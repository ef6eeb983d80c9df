#include "reports/PostingJournal.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/SqlName.h"
#include "platform/sys/WholeFile.h"
#include "reports/PostingRuns.h"
#include "reports/PostingTarget.h"
#include "sales/SalesKinds.h"
#include "sales/SalesTables.h"
#include "shell/BackupArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PostingJournal
{

namespace
{

// The first line, with the journal's format.
const QByteArray Magic = "rovena-doorboeking ";
const QByteArray None = "-";

StepObserver &observer()
{
    static StepObserver o;
    return o;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A name from a journal may not lead out of its folder.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

bool isDigest(const QByteArray &text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

QString copyOf(const QString &file)
{
    return file + QStringLiteral(".nieuw");
}

std::optional<QByteArray> digest(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QCryptographicHash hash(DigestAlgorithm);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

QString newRunName()
{
    // 32 hex digits, the size of the run's key in its row.
    return QStringLiteral("%1%2")
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

void write(const QString &path, const Journal &journal)
{
    QByteArray text = Magic + QByteArray::number(journal.format) + "\nrun\t" + journal.run.toLatin1() + '\n';
    for (const File &f : journal.files)
        text += "bestand\t" + f.name.toUtf8() + '\t' + f.before.value_or(None) + '\t' +
                (f.after.isEmpty() ? None : f.after) + '\n';
    // One line per invoice: its number and the sequence numbers of its rows.
    for (qsizetype i = 0; i < journal.lines.size();) {
        const int nummer = journal.lines[i].first;
        text += "factuur\t" + QByteArray::number(nummer) + '\t';
        for (bool first = true; i < journal.lines.size() && journal.lines[i].first == nummer;
             ++i, first = false)
            text += (first ? "" : " ") + QByteArray::number(journal.lines[i].second);
        text += '\n';
    }
    const Result written = WholeFile::write(path, text);
    if (!written)
        throw PostingFailure(
            QStringLiteral("Het journaal %1 van de doorboeking kan niet worden geschreven: %2. Er is "
                           "niets doorgeboekt.")
                .arg(native(path), written.message));
}

std::optional<Journal> read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    const auto unreadable = [&] {
        return PostingFailure(
            QStringLiteral("Een doorboeking is onderbroken, maar haar journaal %1 is onleesbaar. "
                           "Er kan niet worden doorgeboekt tot het is nagekeken.")
                .arg(native(path)));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    const QList<QByteArray> lines = file.readAll().split('\n');
    Journal j;
    if (lines.first() == Magic + '1')
        j.format = 1;
    else if (lines.first() != Magic + '2')
        throw unreadable();
    for (const QByteArray &line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "run" && f.size() == 2) {
            j.run = QString::fromLatin1(f[1]);
        } else if (f[0] == "bestand" && f.size() == 4 && plainName(QString::fromUtf8(f[1])) &&
                   (f[2] == None || isDigest(f[2])) && (f[3] == None || isDigest(f[3]))) {
            j.files.append({QString::fromUtf8(f[1]),
                            f[2] == None ? std::optional<QByteArray>() : std::optional<QByteArray>(f[2]),
                            f[3] == None ? QByteArray() : f[3]});
        } else if (f[0] == "factuur" && f.size() == 3) {
            bool ok = false;
            const int nummer = f[1].toInt(&ok);
            if (!ok)
                throw unreadable();
            for (const QByteArray &volgNr : f[2].split(' ')) {
                j.lines.append({nummer, volgNr.toInt(&ok)});
                if (!ok)
                    throw unreadable();
            }
        } else {
            throw unreadable();
        }
    }
    if (j.run.isEmpty() || j.files.isEmpty())
        throw unreadable();
    return j;
}

void remove(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw PostingFailure(QStringLiteral("Het journaal %1 van de doorboeking kan niet worden verwijderd.")
                                 .arg(native(path)));
    BackupArchive::syncFolder(QFileInfo(path).absolutePath());
}

namespace
{

// How the first format's recovery decided, kept for a journal written before the runs' rows.
bool allMarked(Database &db, const Journal &journal)
{
    if (journal.lines.isEmpty())
        return false;
    int first = journal.lines.first().first, last = first;
    for (const auto &[nummer, volgNr] : journal.lines) {
        first = std::min(first, nummer);
        last = std::max(last, nummer);
    }
    QSet<std::pair<int, int>> marked;
    db.runTransaction([&] {
        marked.clear();
        // The marking transaction locked this header first; a commit still under way ends before
        // this lock is granted, and one that never came is rolled back by then.
        DocumentLock::lockHeader(db, SalesTables::Header, QStringLiteral("Nummer"), first,
                                 QStringLiteral("Status"));
        const QSet<QString> posted(SalesKinds::postedBookingValues().begin(),
                                   SalesKinds::postedBookingValues().end());
        db.forEachRow(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 BETWEEN ? AND ?")
                          .arg(q("VerkoopNr"), q("VolgNr"), q("Boeking"), q(SalesTables::Bookings)),
                      {first, last}, [&](const SqlRow &row) {
                          if (posted.contains(row[2].toString()))
                              marked.insert({int(DbValue::wholeOf(row[0])), int(DbValue::wholeOf(row[1]))});
                      });
    });
    return std::all_of(journal.lines.begin(), journal.lines.end(),
                       [&marked](const std::pair<int, int> &l) { return marked.contains(l); });
}

} // namespace

bool committed(Database &db, const Journal &journal)
{
    return journal.format == 1 ? allMarked(db, journal) : PostingRuns::committed(db, journal.run);
}

FileState stateOf(const QString &folder, const File &file)
{
    const std::optional<QByteArray> now = digest(QDir(folder).filePath(file.name));
    if (file.after.isEmpty() ? !now : now == file.after)
        return FileState::New;
    if (now == file.before)
        return FileState::Old;
    return FileState::Changed;
}

void putInPlace(const QString &folder, const Journal &journal, Copies copies)
{
    const QDir dir(folder);
    const bool check = copies == Copies::Check;
    for (const File &f : journal.files) {
        const QString live = dir.filePath(f.name);
        if (check ? stateOf(folder, f) == FileState::New : f.after.isEmpty() && !QFileInfo::exists(live))
            continue;
        bool placed;
        if (f.after.isEmpty()) {
            placed = QFile::remove(live);
        } else {
            if (check && digest(copyOf(live)) != f.after)
                throw PostingFailure(QStringLiteral("De nieuwe versie %1 van %2 ontbreekt of is niet heel.")
                                         .arg(native(copyOf(live)), native(live)));
            placed = std::rename(QFile::encodeName(copyOf(live)).constData(),
                                 QFile::encodeName(live).constData()) == 0;
        }
        if (!placed)
            throw PostingFailure(QStringLiteral("%1 kan niet worden vervangen: %2.")
                                     .arg(native(live), WholeFile::systemReason(errno)));
        if (!BackupArchive::syncFolder(folder))
            throw PostingFailure(QStringLiteral("De map %1 kan niet worden weggeschreven: %2.")
                                     .arg(native(folder), WholeFile::systemReason(errno)));
        reachedStep(QStringLiteral("geplaatst ") + f.name);
    }
}

void removeCopies(const QString &folder, const Journal &journal)
{
    for (const File &f : journal.files)
        QFile::remove(copyOf(QDir(folder).filePath(f.name)));
}

void removeLeftovers(const QString &folder, const QStringList &names, const QString &journalPath)
{
    const QDir dir(folder);
    QStringList patterns{QFileInfo(journalPath).fileName() + QStringLiteral(".tmp-*")};
    for (const QString &name : names) {
        QFile::remove(copyOf(dir.filePath(name)));
        patterns << copyOf(name) + QStringLiteral(".tmp-*");
    }
    for (const QString &leftover : dir.entryList(patterns, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(leftover));
}

void setStepObserver(StepObserver o)
{
    observer() = std::move(o);
}

void reachedStep(const QString &step)
{
    if (observer())
        observer()(step);
}

} // namespace PostingJournal
