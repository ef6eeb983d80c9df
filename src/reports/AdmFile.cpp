#include "reports/AdmFile.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/TextEncoding.h"
#include "reports/PostingRuns.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace
{

// Fills one line column by column, from position 1, into the line's characters: as text (QChar) or
// straight as the file's Windows-1252 bytes (char), the same characters either way. The line
// starts as spaces and each column writes its value over its start.
template <typename Char> class LineBuilder
{
public:
    LineBuilder(const InvoicePosting::Line &line, Char *text) : m_line(line), m_start(text), m_at(text)
    {
        std::fill_n(m_at, AdmFile::LineLength, of(' '));
    }
    bool complete() const { return m_at == m_start + AdmFile::LineLength; }

    // Left-aligned, cut to the column; a control character (a line break would end the record)
    // becomes a space.
    void text(int width, QStringView value)
    {
        Q_ASSERT(m_at + width <= m_start + AdmFile::LineLength);
        QStringView cut = value.left(width);
        QString clean;
        if (std::any_of(cut.begin(), cut.end(), [](QChar c) {
                return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
            })) {
            clean = TextEncoding::fixedWidthText(cut.toString());
            cut = clean;
        }
        if constexpr (std::is_same_v<Char, char>)
            TextEncoding::writeWindows1252(cut, m_at);
        else
            std::copy_n(cut.data(), cut.size(), m_at);
        m_at += width;
    }
    // Left-aligned like a text, but a number is never cut.
    void number(int width, QLatin1StringView value, const char *what)
    {
        if (value.size() > width)
            throw PostingFailure(
                QStringLiteral(
                    "%1 %2 van factuur %3 regel %4 past niet in de %5 posities van het ADM-bestand. "
                    "Er is niets doorgeboekt.")
                    .arg(QString::fromLatin1(what), value)
                    .arg(m_line.verkoopNr)
                    .arg(m_line.volgNr)
                    .arg(width));
        Q_ASSERT(m_at + width <= m_start + AdmFile::LineLength);
        std::transform(value.begin(), value.end(), m_at, of);
        m_at += width;
    }
    // Plain decimal digits, without a locale; a field the row holds empty stays blank.
    void whole(int width, std::optional<qint64> value, const char *what)
    {
        if (!value) {
            text(width, {});
            return;
        }
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, *value).ptr;
        number(width, QLatin1StringView(digits, end - digits), what);
    }
    // "0.00": two decimals, a decimal point, no thousands, a leading "-" when negative. From the
    // cents, so that no locale and no rounding of a double come in.
    void amount(int width, Money value, const char *what)
    {
        const qint64 cents = value.cents();
        const quint64 magnitude = cents < 0 ? quint64(-cents) : quint64(cents);
        char digits[32];
        char *at = digits;
        if (cents < 0)
            *at++ = '-';
        at = std::to_chars(at, digits + sizeof digits - 3, magnitude / 100).ptr;
        *at++ = '.';
        *at++ = char('0' + magnitude % 100 / 10);
        *at++ = char('0' + magnitude % 10);
        number(width, QLatin1StringView(digits, at - digits), what);
    }

private:
    static Char of(char c)
    {
        if constexpr (std::is_same_v<Char, char>)
            return c;
        else
            return QChar(QLatin1Char(c));
    }

    const InvoicePosting::Line &m_line;
    Char *const m_start;
    Char *m_at;
};

// The line of a taken booking row into its LineLength characters at text; false for a main group
// other than 1, 2 and 3.
template <typename Char>
bool fillLine(Char *text, const InvoicePosting::Line &l, const AdmFile::Settings &settings,
              const QString &datum)
{
    if (l.hoofdgroep < 1 || l.hoofdgroep > 3)
        return false;
    const bool collective = settings.klantNr.has_value();
    const QString none;
    const InvoicePosting::TwoWheeler &w = l.bike();
    LineBuilder<Char> b(l, text);
    b.whole(11, l.verkoopNr, "Factuurnummer");
    b.whole(4, l.volgNr, "Volgnummer");
    b.whole(8, collective ? settings.klantNr : std::optional<qint64>(l.klant), "Klantnummer");
    if (l.hoofdgroep == 1) {
        b.whole(4, l.groep, "Groep");
        b.text(11, w.artikelNr);
        b.whole(4, w.specificatieNr, "Specificatienummer");
        b.text(21, w.merkNaam);
        b.text(26, w.type);
        b.text(26, w.uitvoering);
        b.text(26, w.kleur);
        b.text(21, w.soort);
        b.text(16, w.frameHoogte);
        b.whole(16, w.wielmaat, "Wielmaat");
        b.amount(13, l.prijs, "Prijs");
        b.amount(13, l.inkoopprijs, "Inkoopprijs");
        b.text(16, w.frameNr);
        b.text(26, w.slotmerk);
        b.text(26, w.slottype);
        b.text(26, w.slotNr);
        b.text(19, w.sleutelNr);
    } else {
        b.whole(19, l.groep, "Groep");
        b.text(152, l.omschrijving);
        b.amount(13, l.prijs, "Prijs");
        b.amount(126, l.inkoopprijs, "Inkoopprijs");
    }
    b.whole(6, l.btw, "BTW-code");
    b.amount(10, l.korting, "Korting");
    if (l.hoofdgroep == 1) {
        b.text(6, w.verzekering);
        b.text(3, w.garantie);
    } else {
        b.text(3, u"N");
        b.text(3, u"N");
        b.text(3, u"N");
    }
    b.text(3, u"0");
    b.text(13, datum);
    b.text(12, l.account);
    b.text(2, l.hoofdgroep == 1 ? QStringView(w.artikelSoort).left(2) : QStringView(u"NW"));
    b.text(13, u"0.00");
    b.text(11, collective ? none : l.voorNaam);
    b.text(26, collective ? settings.klantNaam : l.naam);
    b.text(26, collective ? none : l.straat);
    b.text(8, collective ? none : l.hsNr);
    b.text(7, collective ? none : l.pc);
    b.text(26, collective ? none : l.plaats);
    b.text(5, collective ? none : l.kengetal);
    b.text(8, collective ? none : l.telefoon);
    b.amount(13, l.betaald, "Betaald bedrag");
    b.text(26, l.betaalwijze);
    Q_ASSERT(b.complete());
    return true;
}

// The booking row a line of the file is of: its invoice and sequence number in positions 1-15.
std::pair<int, int> keyOf(QByteArrayView line)
{
    return {line.first(std::min<qsizetype>(11, line.size())).trimmed().toInt(),
            line.size() > 11 ? line.sliced(11, std::min<qsizetype>(4, line.size() - 11)).trimmed().toInt()
                             : 0};
}

QSet<std::pair<int, int>> keysIn(const QByteArray &contents)
{
    QSet<std::pair<int, int>> keys;
    for (qsizetype at = 0; at < contents.size();) {
        const qsizetype end = contents.indexOf('\n', at);
        const qsizetype next = end < 0 ? contents.size() : end + 1;
        keys.insert(keyOf(QByteArrayView(contents).sliced(at, next - at)));
        at = next;
    }
    return keys;
}

// The booking rows of the lines of a file written whole, each once; nothing when it is not such
// a file (a record cut short or run on, a row twice).
std::optional<QList<std::pair<int, int>>> wholeLines(const QByteArray &contents)
{
    constexpr qsizetype Record = AdmFile::LineLength + 2;
    if (contents.size() % Record != 0)
        return std::nullopt;
    QList<std::pair<int, int>> lines;
    QSet<std::pair<int, int>> seen;
    for (qsizetype at = 0; at < contents.size(); at += Record) {
        const QByteArrayView record = QByteArrayView(contents).sliced(at, Record);
        if (!record.endsWith("\r\n") || record.first(AdmFile::LineLength).contains('\n') ||
            record.first(AdmFile::LineLength).contains('\r'))
            return std::nullopt;
        const std::pair<int, int> key = keyOf(record);
        if (key.first <= 0 || seen.contains(key))
            return std::nullopt;
        seen.insert(key);
        lines << key;
    }
    return lines;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

AdmFile::AdmFile(Settings settings) : m_settings(std::move(settings)) {}

AdmFile::~AdmFile() = default;

std::optional<QString> AdmFile::line(const InvoicePosting::Line &l, const Settings &settings)
{
    QString text(LineLength, Qt::Uninitialized);
    if (!fillLine(text.data(), l, settings, DutchFormat::date(l.datum)))
        return std::nullopt;
    return text;
}

void AdmFile::prepare(const QVector<InvoicePosting::Line> &lines)
{
    if (!QFileInfo(QFileInfo(m_settings.path).absolutePath()).isDir())
        throw PostingFailure(
            QStringLiteral("De map van het ADM-bestand %1 bestaat niet. Er is niets doorgeboekt.")
                .arg(QDir::toNativeSeparators(m_settings.path)));
    // What stands there now counts as agreed to unless the question is asked (replaceQuestion()).
    m_found = PostingJournal::digest(m_settings.path);
    // Every line at most, written in place and cut to what was written. A long run's lines are
    // filled in parts on threads of their own, each part from its own first line's place on; the
    // parts are then closed up, and a line that stops the run is the first of them in the file.
    constexpr qsizetype Record = LineLength + 2;
    m_contents.clear();
    m_contents.resize(lines.size() * Record);
    char *const start = m_contents.data();
    const qsizetype parts =
        lines.size() < 20'000 ? 1 : std::clamp<qsizetype>(std::thread::hardware_concurrency() / 2, 1, 4);
    std::vector<char *> ends(size_t(parts), nullptr);
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    const auto firstOf = [&lines, parts](qsizetype part) { return lines.size() * part / parts; };
    const auto fill = [&](qsizetype part) {
        try {
            char *at = start + firstOf(part) * Record;
            QDate day;
            QString datum;
            for (qsizetype i = firstOf(part); i < firstOf(part + 1); ++i) {
                const InvoicePosting::Line &l = lines[i];
                // An invoice's lines follow each other and share its date.
                if (l.datum != day || datum.isEmpty()) {
                    day = l.datum;
                    datum = DutchFormat::date(day);
                }
                if (fillLine(at, l, m_settings, datum)) {
                    at += LineLength;
                    *at++ = '\r';
                    *at++ = '\n';
                }
            }
            ends[size_t(part)] = at;
        } catch (...) {
            failures[size_t(part)] = std::current_exception();
        }
    };
    {
        std::vector<std::thread> fillers;
        // A part that gets no thread is filled here.
        for (qsizetype part = 1; part < parts; ++part)
            try {
                fillers.emplace_back(fill, part);
            } catch (const std::system_error &) {
                fill(part);
            }
        fill(0);
        for (std::thread &t : fillers)
            t.join();
    }
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    char *at = ends[0];
    for (qsizetype part = 1; part < parts; ++part) {
        const char *from = start + firstOf(part) * Record;
        const qsizetype length = ends[size_t(part)] - from;
        if (at != from)
            std::memmove(at, from, size_t(length));
        at += length;
    }
    m_contents.resize(at - start);
}

QString AdmFile::replaceQuestion()
{
    m_found = PostingJournal::digest(m_settings.path);
    if (!m_found)
        return {};
    return QStringLiteral("Het bestand %1 bestaat al. Is het al ingelezen in de boekhouding? Overschrijven?")
        .arg(QDir::toNativeSeparators(m_settings.path));
}

QString AdmFile::lockedFile() const
{
    return m_settings.path;
}

QString AdmFile::kind() const
{
    return PostingRuns::Adm;
}

QString AdmFile::description() const
{
    return QStringLiteral("het ADM-bestand %1").arg(QDir::toNativeSeparators(m_settings.path));
}

QStringList AdmFile::fileNames() const
{
    return {QFileInfo(m_settings.path).fileName()};
}

QList<PostingJournal::File> AdmFile::writeBeside()
{
    // A file that the bookkeeping has read and removed or emptied meanwhile is simply written
    // again; one written since the question holds another posting, which replacing it would lose
    // unless the user says it was read.
    const std::optional<QByteArray> now = PostingJournal::digest(m_settings.path);
    if (now && now != m_found && QFileInfo(m_settings.path).size() > 0)
        throw PostingAskAgain(
            QStringLiteral("Het ADM-bestand %1 is gewijzigd sinds het overzicht is gemaakt, "
                           "misschien door een doorboeking op een andere werkplek.")
                .arg(QDir::toNativeSeparators(m_settings.path)));
    const QString copy = PostingJournal::copyOf(m_settings.path, run());
    // The digest of the bytes is taken while the system writes them.
    QByteArray digest;
    std::thread digester(
        [&] { digest = QCryptographicHash::hash(m_contents, PostingJournal::DigestAlgorithm).toHex(); });
    const Result written = WholeFile::write(copy, m_contents);
    digester.join();
    if (!written)
        throw PostingFailure(
            QStringLiteral("Het ADM-bestand %1 kan niet worden geschreven: %2. Er is niets doorgeboekt.")
                .arg(QDir::toNativeSeparators(m_settings.path), written.message));
    PostingJournal::reachedStep(QStringLiteral("kopie ") + fileNames().first());
    return {{fileNames().first(), now, digest}};
}

QString AdmFile::putInPlace(PostingJournal::Journal &journal, const QString &journalPath, bool recovering)
{
    // The live run holds the lock from before the question's file was checked: what changed
    // since is the bookkeeping's doing, and the user agreed to replace the file.
    const PostingJournal::File &file = journal.files.first();
    const QString folder = QFileInfo(m_settings.path).absolutePath();
    if (!recovering || PostingJournal::placed(folder, journal, file) ||
        PostingJournal::stateOf(folder, file) == PostingJournal::FileState::Old ||
        QFileInfo(m_settings.path).size() == 0)
        return PostingTarget::putInPlace(journal, journalPath, recovering);
    // Lines another run (or the user) put there since: kept, with the run's lines after them,
    // each once, so that a recovery that stops halfway and runs again adds none twice.
    const QString copy = PostingJournal::copyOf(m_settings.path, journal);
    QFile own(copy), there(m_settings.path);
    if (PostingJournal::digest(copy) != file.after || !own.open(QIODevice::ReadOnly))
        throw PostingFailure(
            QStringLiteral("De nieuwe versie %1 van %2 ontbreekt of is niet heel.")
                .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(m_settings.path)));
    if (!there.open(QIODevice::ReadOnly))
        throw PostingFailure(QStringLiteral("Het ADM-bestand %1 kan niet worden gelezen: %2.")
                                 .arg(QDir::toNativeSeparators(m_settings.path), there.errorString()));
    const QByteArray contents = there.readAll();
    const QByteArray added = own.readAll();
    // A line is known by its invoice and sequence number: one made again from the marked rows
    // may differ from the first in a customer's address.
    const QSet<std::pair<int, int>> present = keysIn(contents);
    QByteArray lines;
    for (qsizetype at = 0; at < added.size(); at += LineLength + 2) {
        const QByteArrayView line =
            QByteArrayView(added).sliced(at, std::min<qsizetype>(LineLength + 2, added.size() - at));
        if (!present.contains(keyOf(line)))
            lines += line;
    }
    if (!lines.isEmpty()) {
        const Result written = WholeFile::write(
            m_settings.path,
            contents + (contents.isEmpty() || contents.endsWith('\n') ? "" : "\r\n") + lines);
        if (!written)
            throw PostingFailure(QStringLiteral("Het ADM-bestand %1 kan niet worden geschreven: %2.")
                                     .arg(QDir::toNativeSeparators(m_settings.path), written.message));
    }
    return QStringLiteral(
               "%1 hield intussen regels van een andere doorboeking; die zijn gebleven en de regels "
               "van deze doorboeking staan erachter.")
        .arg(QDir::toNativeSeparators(m_settings.path));
}

void AdmFile::rebuildFiles(Database &db, PostingJournal::Journal &journal)
{
    const QString copy = PostingJournal::copyOf(m_settings.path, journal);
    if (!QFileInfo::exists(copy))
        return; // placed
    const QDateTime copied = QFileInfo(copy).lastModified();
    QByteArray own = readAll(copy);
    const std::optional<QList<std::pair<int, int>>> ownLines = wholeLines(own);
    if (journal.lines.isEmpty()) {
        // A row that does not keep its lines: those of the run's own file, when it is whole.
        if (ownLines) {
            journal.lines = *ownLines;
            std::sort(journal.lines.begin(), journal.lines.end());
        }
        if (!ownLines || journal.lines.isEmpty())
            return;
    } else {
        // The copy holds a line of each marked row of main group 1 to 3, or is made again from them.
        const QVector<InvoicePosting::Line> marked = rowsOf(db, journal, description());
        QSet<std::pair<int, int>> expected;
        for (const InvoicePosting::Line &l : marked)
            if (l.hoofdgroep >= 1 && l.hoofdgroep <= 3)
                expected.insert({l.verkoopNr, l.volgNr});
        if (!ownLines || QSet<std::pair<int, int>>(ownLines->begin(), ownLines->end()) != expected ||
            ownLines->size() != expected.size()) {
            AdmFile again(m_settings);
            again.prepare(marked);
            own = again.contents();
            const Result written = WholeFile::write(copy, own);
            if (!written)
                throw PostingFailure(QStringLiteral("Het ADM-bestand %1 kan niet worden geschreven: %2.")
                                         .arg(QDir::toNativeSeparators(copy), written.message));
            journal.files.first().after =
                QCryptographicHash::hash(own, PostingJournal::DigestAlgorithm).toHex();
        }
    }
    // What stands there was agreed to be replaced when it holds none of the run's lines and was not
    // written after the run's copy: nothing of this program writes the file while the run's journal
    // is there, as every run finishes the journals it finds first. Otherwise it is kept and the
    // run's lines go after it, each once.
    const QFileInfo there(m_settings.path);
    if (!there.exists() || there.size() == 0)
        return;
    const QSet<std::pair<int, int>> present = keysIn(readAll(m_settings.path));
    bool holdsOwn = false;
    for (const std::pair<int, int> &key : wholeLines(own).value_or(QList<std::pair<int, int>>()))
        holdsOwn = holdsOwn || present.contains(key);
    if (!holdsOwn && there.lastModified() <= copied)
        journal.files.first().before = PostingJournal::digest(m_settings.path);
}
