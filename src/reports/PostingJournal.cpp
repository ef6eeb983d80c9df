/*
 * Makes a posting that stops halfway repairable. A small text journal lists a run's files, with
 * digests of their contents before and after, and its invoice lines; the new versions wait beside
 * the live files until putInPlace() moves them in. After an interruption committed() asks the
 * database whether the run counts, while stateOf() and placed() tell from the folder how far it
 * got. The journal's format decides throughout: format 1 is judged by the marks on the rows, and
 * only from format 3 do the copies carry the run in their names.
 */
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
#include <QRegularExpression>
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
// Fills a digest's place in the journal: as the first digest it means that the file did not exist
// before the run, as the second that the run removes it.
const QByteArray None = "-";

// A static inside the function exists from its first use, whatever the order in which other files'
// statics are set up.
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

// 64 lower-case hex digits, as toHex() writes 32 bytes. Upper case is refused because digests are
// compared byte for byte, and so is the empty value that digest() gives for an unreadable file.
bool isDigest(const QByteArray &text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// "kas.db" gives "kas.db.nieuw" without a run and "kas.db.<run>.nieuw" with one. Both parts go in
// with a single arg() call, so a percent sign in the file name is not taken for a placeholder.
QString copyOf(const QString &file, const QString &run)
{
    return run.isEmpty() ? file + QStringLiteral(".nieuw") : QStringLiteral("%1.%2.nieuw").arg(file, run);
}

// Journals of formats 1 and 2 hold a run as well, but their copies are named without it.
QString copyOf(const QString &file, const Journal &journal)
{
    return copyOf(file, journal.format >= 3 ? journal.run : QString());
}

QString journalPath(const QString &lockedFile, const QString &run)
{
    return run.isEmpty() ? lockedFile + QStringLiteral(".journaal")
                         : QStringLiteral("%1.%2.journaal").arg(lockedFile, run);
}

QStringList journals(const QString &lockedFile)
{
    const QFileInfo locked(lockedFile);
    QDir dir = locked.absoluteDir();
    // Escaped, as a dot in the file name would otherwise match any character.
    const QRegularExpression named(
        QStringLiteral("^%1\\.[0-9a-f]{32}\\.journaal$").arg(QRegularExpression::escape(locked.fileName())));
    QStringList found;
    // The wildcard takes both "x.journaal" and "x.<run>.journaal", and the test below drops names
    // with anything else in between. QDir::Time puts the newest first, so reversed the oldest run
    // comes first.
    for (const QFileInfo &entry : dir.entryInfoList({locked.fileName() + QStringLiteral(".*journaal")},
                                                    QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed))
        if (entry.fileName() == QFileInfo(journalPath(lockedFile)).fileName() ||
            named.match(entry.fileName()).hasMatch())
            found << entry.absoluteFilePath();
    return found;
}

// Three outcomes: nothing when there is no such file, an empty value when it cannot be read,
// otherwise the hex digest. The empty value equals no digest in a journal that was read, so
// stateOf() reports an unreadable file as Changed.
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

// Two 64-bit numbers, each padded with zeros to 16 digits. Without the padding a small number
// would shorten the name, and journals() and runNamed(), which want exactly 32 digits, would not
// know it.
QString newRunName()
{
    // 32 hex digits, the size of the run's key in its row.
    return QStringLiteral("%1%2")
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

// Empty for a journal whose name carries no run, such as "x.journaal".
QString runNamed(const QString &journalPath)
{
    static const QRegularExpression named(QStringLiteral("\\.([0-9a-f]{32})\\.journaal$"));
    return named.match(journalPath).captured(1);
}

namespace
{

// An invoice's line of the list: its number and the sequence numbers of its rows.
bool addLine(QList<std::pair<int, int>> &lines, const QByteArray &number, const QByteArray &sequence)
{
    bool ok = false;
    const int nummer = number.toInt(&ok);
    if (!ok)
        return false;
    // An empty part, from a double space or an empty field, is no number and fails the line. The
    // pairs before it are in the list by then, so both callers give up the whole list on false.
    for (const QByteArray &volgNr : sequence.split(' ')) {
        lines.append({nummer, volgNr.toInt(&ok)});
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Neighbouring rows of one invoice share a line: (7,1), (7,2), (9,1) become "factuur 7 1 2" and
// "factuur 9 1", with tabs before the invoice number and before the sequence numbers. An invoice
// that returns further on gets a second line, so linesOf() gives back the same pairs in the same
// order.
QByteArray linesText(const QList<std::pair<int, int>> &lines)
{
    QByteArray text;
    // No step here: the inner loop moves i on, by at least one since its first row matches itself.
    for (qsizetype i = 0; i < lines.size();) {
        const int nummer = lines[i].first;
        text += "factuur\t" + QByteArray::number(nummer) + '\t';
        for (bool first = true; i < lines.size() && lines[i].first == nummer; ++i, first = false)
            text += (first ? "" : " ") + QByteArray::number(lines[i].second);
        text += '\n';
    }
    return text;
}

// One malformed line voids the whole text; an empty text gives an empty list.
std::optional<QList<std::pair<int, int>>> linesOf(const QByteArray &text)
{
    QList<std::pair<int, int>> lines;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 3 || f[0] != "factuur" || !addLine(lines, f[1], f[2]))
            return std::nullopt;
    }
    return lines;
}

// The names go in unescaped between tabs, so a file name may hold no tab or line end; read() would
// refuse such a journal.
void write(const QString &path, const Journal &journal)
{
    QByteArray text = Magic + QByteArray::number(journal.format) + "\nrun\t" + journal.run.toLatin1() + '\n';
    for (const File &f : journal.files)
        text += "bestand\t" + f.name.toUtf8() + '\t' + f.before.value_or(None) + '\t' +
                (f.after.isEmpty() ? None : f.after) + '\n';
    text += linesText(journal.lines);
    const Result written = WholeFile::write(path, text);
    if (!written)
        throw PostingFailure(
            QStringLiteral("Het journaal %1 van de doorboeking kan niet worden geschreven: %2. Er is "
                           "niets doorgeboekt.")
                .arg(native(path), written.message));
}

// Nothing means that there is no journal. One that exists but is not understood to the last line
// throws instead, since a recovery working from half a list could leave files or rows behind.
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
    // The whole first line is compared, so an unknown format number or a line cut short is
    // unreadable too.
    if (lines.first() == Magic + '1')
        j.format = 1;
    else if (lines.first() == Magic + '2')
        j.format = 2;
    else if (lines.first() != Magic + '3')
        throw unreadable();
    for (const QByteArray &line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "run" && f.size() == 2) {
            j.run = QString::fromLatin1(f[1]);
        } else if (f[0] == "bestand" && f.size() == 4 && plainName(QString::fromUtf8(f[1])) &&
                   (f[2] == None || isDigest(f[2])) && (f[3] == None || isDigest(f[3]))) {
            // The placeholder becomes an empty optional for the digest before and empty bytes for
            // the one after, the two forms that stateOf() tests for.
            j.files.append({QString::fromUtf8(f[1]),
                            f[2] == None ? std::optional<QByteArray>() : std::optional<QByteArray>(f[2]),
                            f[3] == None ? QByteArray() : f[3]});
        } else if (f[0] == "factuur" && f.size() == 3) {
            if (!addLine(j.lines, f[1], f[2]))
                throw unreadable();
        } else {
            throw unreadable();
        }
    }
    // Only the third format's journal is written before its files are known. Its name carries its
    // run: a run line cut short names another.
    if (j.run.isEmpty() || (j.files.isEmpty() && j.format < 3))
        throw unreadable();
    if (const QString named = runNamed(path); j.format >= 3 && !named.isEmpty() && j.run != named)
        throw unreadable();
    return j;
}

// A journal that is already gone is no error, so the call can be repeated. The folder is synced
// then as well, as an earlier call may have stopped between the two steps.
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
    // all_of() is true for an empty list, but a journal without lines proves no commit.
    if (journal.lines.isEmpty())
        return false;
    int first = journal.lines.first().first, last = first;
    for (const auto &[nummer, volgNr] : journal.lines) {
        first = std::min(first, nummer);
        last = std::max(last, nummer);
    }
    QSet<std::pair<int, int>> marked;
    db.runTransaction([&] {
        // Emptied inside the body, so that a repeat of the transaction starts afresh.
        marked.clear();
        // The marking transaction locked this header first; a commit still under way ends before
        // this lock is granted, and one that never came is rolled back by then.
        DocumentLock::lockHeader(db, SalesTables::Header, QStringLiteral("Nummer"), first,
                                 QStringLiteral("Status"));
        const QSet<QString> posted(SalesKinds::postedBookingValues().begin(),
                                   SalesKinds::postedBookingValues().end());
        // Reads the whole span in one query: for invoices 12, 15 and 40 that is everything from 12
        // to 40. The rows of other invoices do no harm, as only the journal's own pairs are looked
        // up.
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

// Format 1 dates from before the runs had rows of their own, so its commit is read from the marks;
// later formats ask for the run's row.
bool committed(Database &db, const Journal &journal)
{
    return journal.format == 1 ? allMarked(db, journal) : PostingRuns::committed(db, journal.run);
}

// New is tested first, so a file whose contents the run leaves the same counts as New and not as
// Old. Changed is what matches neither side.
FileState stateOf(const QString &folder, const File &file)
{
    const std::optional<QByteArray> now = digest(QDir(folder).filePath(file.name));
    if (file.after.isEmpty() ? !now : now == file.after)
        return FileState::New;
    if (now == file.before)
        return FileState::Old;
    return FileState::Changed;
}

// From format 3 the copy's name belongs to this run alone and the move takes it away, so a missing
// copy means that it went in, even if the live file has been altered since. That holds only once
// all copies have been written. The older copy names are shared between runs and prove nothing, so
// there the contents decide.
bool placed(const QString &folder, const Journal &journal, const File &file)
{
    const QString live = QDir(folder).filePath(file.name);
    if (file.after.isEmpty())
        return !QFileInfo::exists(live);
    if (journal.format >= 3)
        return !QFileInfo::exists(copyOf(live, journal));
    return stateOf(folder, file) == FileState::New;
}

// Files already placed and files to be removed need no copy. A missing or unreadable copy differs
// from the expected digest just as a damaged one does, so each of them throws.
void checkCopies(const QString &folder, const Journal &journal)
{
    const QDir dir(folder);
    for (const File &f : journal.files)
        if (const QString copy = copyOf(dir.filePath(f.name), journal);
            !f.after.isEmpty() && !placed(folder, journal, f) && digest(copy) != f.after)
            throw PostingFailure(QStringLiteral("De nieuwe versie %1 van %2 ontbreekt of is niet heel.")
                                     .arg(native(copy), native(dir.filePath(f.name))));
}

// With Copies::Check it can carry on an interrupted run: what is already placed is skipped and the
// remaining copies are verified. Otherwise each new version is moved without a look at its
// contents, so the copies must all be there, and a removal is skipped when the file is already
// gone.
void putInPlace(const QString &folder, const Journal &journal, Copies copies)
{
    const QDir dir(folder);
    const bool check = copies == Copies::Check;
    QList<File> left;
    for (const File &f : journal.files)
        if (check ? !placed(folder, journal, f)
                  : !f.after.isEmpty() || QFileInfo::exists(dir.filePath(f.name)))
            left << f;
    // Every copy is checked before the first goes in, so that a table never goes in without its index.
    if (check)
        checkCopies(folder, journal);
    for (const File &f : left) {
        const QString live = dir.filePath(f.name);
        const QString copy = copyOf(live, journal);
        // std::rename() because QFile::rename() refuses a target that exists. On POSIX the swap is
        // atomic: the live name stands for the whole old file or the whole new one.
        const bool done = f.after.isEmpty() ? QFile::remove(live)
                                            : std::rename(QFile::encodeName(copy).constData(),
                                                          QFile::encodeName(live).constData()) == 0;
        if (!done)
            throw PostingFailure(QStringLiteral("%1 kan niet worden vervangen: %2.")
                                     .arg(native(live), WholeFile::systemReason(errno)));
        // Synced after each move instead of once at the end, so that the moves reach the disk in
        // the journal's order.
        if (!BackupArchive::syncFolder(folder))
            throw PostingFailure(QStringLiteral("De map %1 kan niet worden weggeschreven: %2.")
                                     .arg(native(folder), WholeFile::systemReason(errno)));
        // An observer that throws here leaves the files up to this one placed and the rest
        // waiting, a state that a later call with Copies::Check can finish.
        reachedStep(QStringLiteral("geplaatst ") + f.name);
    }
}

namespace
{

// The copies of these files named for run (nothing: as the first two formats named them), with
// what their unfinished writes left, and the unfinished writes of the journal.
void removeNamed(const QString &folder, const QStringList &names, const QString &run,
                 const QString &journalPath)
{
    const QDir dir(folder);
    QStringList patterns{QFileInfo(journalPath).fileName() + QStringLiteral(".tmp-*")};
    for (const QString &name : names) {
        // The result is not looked at, since a copy that was moved in or never made is not there.
        QFile::remove(copyOf(dir.filePath(name), run));
        // For "x" without a run this is "x.nieuw.*", which does not match another run's
        // "x.<run>.nieuw".
        patterns << copyOf(name, run) + QStringLiteral(".*");
    }
    for (const QString &leftover : dir.entryList(patterns, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(leftover));
}

} // namespace

void removeCopies(const QString &folder, const QStringList &names, const Journal &journal,
                  const QString &journalPath)
{
    // Both lists are needed: a format 3 journal may not name its files yet, and a journal may name
    // files that the caller does not.
    QStringList all = names;
    for (const File &f : journal.files)
        if (!all.contains(f.name))
            all << f.name;
    removeNamed(folder, all, journal.format >= 3 ? journal.run : QString(), journalPath);
}

// journalPath has to be the name without a run, as the stem is cut from it. It also hides the
// function of the same name, hence the qualified call below.
void removeLeftovers(const QString &folder, const QStringList &names, const QString &journalPath)
{
    removeNamed(folder, names, {}, journalPath);
    // A run that died while it wrote its first journal had written nothing else.
    const QDir dir(folder);
    const QString journal = QFileInfo(journalPath).fileName();
    // "kas.db.journaal" less its last 9 characters leaves "kas.db".
    const QString stem = journal.left(journal.size() - qsizetype(std::strlen(".journaal")));
    const QRegularExpression unfinished(
        QStringLiteral("^%1\\.([0-9a-f]{32})\\.journaal\\.tmp-").arg(QRegularExpression::escape(stem)));
    // An unfinished write goes only when its run has no finished journal. With one, the run may
    // still need recovery, and removeCopies() clears the rest along with that run.
    for (const QString &name :
         dir.entryList({stem + QStringLiteral(".*.journaal.tmp-*")}, QDir::Files | QDir::Hidden))
        if (const QRegularExpressionMatch m = unfinished.match(name);
            m.hasMatch() &&
            !QFileInfo::exists(PostingJournal::journalPath(dir.filePath(stem), m.captured(1))))
            QFile::remove(dir.filePath(name));
}

// One observer for the whole process: a new one replaces the last, and an empty function switches
// the calls off.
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
