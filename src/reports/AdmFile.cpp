#include "reports/AdmFile.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{

// Fills one line column by column, from position 1.
class LineBuilder
{
public:
    explicit LineBuilder(const InvoicePosting::Line &line) : m_line(line) { m_text.reserve(AdmFile::LineLength + 2); }

    // Left-aligned, cut to the column.
    void text(int width, const QString &value)
    {
        const qsizetype used = std::min<qsizetype>(width, value.size());
        m_text += QStringView(value).first(used);
        m_text.resize(m_text.size() + width - used, QLatin1Char(' '));
    }
    // Left-aligned like a text, but a number is never cut.
    void number(int width, const QString &value, const char *what)
    {
        if (value.size() > width)
            throw PostingFailure(
                QStringLiteral("%1 %2 van factuur %3 regel %4 past niet in de %5 posities van het ADM-bestand. "
                               "Er is niets doorgeboekt.")
                    .arg(QString::fromLatin1(what), value)
                    .arg(m_line.verkoopNr)
                    .arg(m_line.volgNr)
                    .arg(width));
        text(width, value);
    }
    void whole(int width, qint64 value, const char *what) { number(width, QString::number(value), what); }
    // "0.00": two decimals, a decimal point, no thousands, a leading "-" when negative. From the
    // cents, so that no locale and no rounding of a double come in.
    void amount(int width, Money value, const char *what)
    {
        const qint64 cents = value.cents();
        const qint64 whole = (cents < 0 ? -cents : cents) / 100;
        const qint64 rest = (cents < 0 ? -cents : cents) % 100;
        number(width,
               QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(whole).arg(rest, 2, 10,
                                                                                                     QLatin1Char('0')),
               what);
    }
    const QString &result() const { return m_text; }

private:
    const InvoicePosting::Line &m_line;
    QString m_text;
};

} // namespace

AdmFile::AdmFile(Settings settings) : m_settings(std::move(settings)) {}

AdmFile::~AdmFile()
{
    // A run that ended between the two steps leaves the file as it was.
    if (m_file)
        m_file->cancelWriting();
}

std::optional<QString> AdmFile::line(const InvoicePosting::Line &l, const Settings &settings)
{
    if (l.hoofdgroep < 1 || l.hoofdgroep > 3)
        return std::nullopt;
    const bool collective = settings.klantNr.has_value();
    LineBuilder b(l);
    b.whole(11, l.verkoopNr, "Factuurnummer");
    b.whole(4, l.volgNr, "Volgnummer");
    b.whole(8, collective ? *settings.klantNr : qint64(l.klant), "Klantnummer");
    if (l.hoofdgroep == 1) {
        b.whole(4, l.groep, "Groep");
        b.text(11, l.artikelNr);
        b.whole(4, l.specificatieNr, "Specificatienummer");
        b.text(21, l.merkNaam);
        b.text(26, l.type);
        b.text(26, l.uitvoering);
        b.text(26, l.kleur);
        b.text(21, l.soort);
        b.text(16, l.frameHoogte);
        b.whole(16, l.wielmaat, "Wielmaat");
        b.amount(13, l.prijs, "Prijs");
        b.amount(13, l.inkoopprijs, "Inkoopprijs");
        b.text(16, l.frameNr);
        b.text(26, l.slotmerk);
        b.text(26, l.slottype);
        b.text(26, l.slotNr);
        b.text(19, l.sleutelNr);
    } else {
        b.whole(19, l.groep, "Groep");
        b.text(152, l.omschrijving);
        b.amount(13, l.prijs, "Prijs");
        b.amount(126, l.inkoopprijs, "Inkoopprijs");
    }
    b.whole(6, l.btw, "BTW-code");
    b.amount(10, l.korting, "Korting");
    if (l.hoofdgroep == 1) {
        b.text(6, l.verzekering);
        b.text(3, l.garantie);
    } else {
        b.text(3, QStringLiteral("N"));
        b.text(3, QStringLiteral("N"));
        b.text(3, QStringLiteral("N"));
    }
    b.text(3, QStringLiteral("0"));
    b.text(13, DutchFormat::date(l.datum));
    b.text(12, l.account);
    b.text(2, l.hoofdgroep == 1 ? l.artikelSoort.left(2) : QStringLiteral("NW"));
    b.text(13, QStringLiteral("0.00"));
    b.text(11, collective ? QString() : l.voorNaam);
    b.text(26, collective ? settings.klantNaam : l.naam);
    b.text(26, collective ? QString() : l.straat);
    b.text(8, collective ? QString() : l.hsNr);
    b.text(7, collective ? QString() : l.pc);
    b.text(26, collective ? QString() : l.plaats);
    b.text(5, collective ? QString() : l.kengetal);
    b.text(8, collective ? QString() : l.telefoon);
    b.amount(13, l.betaald, "Betaald bedrag");
    b.text(26, l.betaalwijze);
    Q_ASSERT(b.result().size() == LineLength);
    return b.result();
}

void AdmFile::prepare(const QVector<InvoicePosting::Line> &lines)
{
    if (!QFileInfo(QFileInfo(m_settings.path).absolutePath()).isDir())
        throw PostingFailure(QStringLiteral("De map van het ADM-bestand %1 bestaat niet. Er is niets doorgeboekt.")
                                 .arg(QDir::toNativeSeparators(m_settings.path)));
    QString text;
    text.reserve(lines.size() * (LineLength + 2));
    for (const InvoicePosting::Line &l : lines)
        if (const std::optional<QString> row = line(l, m_settings))
            text += *row + QStringLiteral("\r\n");
    m_contents = TextEncoding::toWindows1252(text);
}

QString AdmFile::replaceQuestion() const
{
    if (!QFileInfo::exists(m_settings.path))
        return {};
    return QStringLiteral("Het bestand %1 bestaat al. Is het al ingelezen in de boekhouding? Overschrijven?")
        .arg(QDir::toNativeSeparators(m_settings.path));
}

QString AdmFile::backupPath() const
{
    return m_settings.path + QStringLiteral(".vorige");
}

void AdmFile::writeBeside()
{
    m_file = std::make_unique<QSaveFile>(m_settings.path);
    if (!m_file->open(QIODevice::WriteOnly) || m_file->write(m_contents) != m_contents.size())
        throw PostingFailure(QStringLiteral("Het ADM-bestand %1 kan niet worden geschreven: %2")
                                 .arg(QDir::toNativeSeparators(m_settings.path), m_file->errorString()));
}

void AdmFile::putInPlace()
{
    if (QFileInfo::exists(m_settings.path)) {
        QFile::remove(backupPath());
        if (!QFile::copy(m_settings.path, backupPath()))
            throw PostingFailure(QStringLiteral("Het bestaande ADM-bestand %1 kan niet worden bewaard.")
                                     .arg(QDir::toNativeSeparators(m_settings.path)));
        m_keptOld = true;
    }
    if (!m_file->commit())
        throw PostingFailure(QStringLiteral("Het ADM-bestand %1 kan niet worden geschreven: %2")
                                 .arg(QDir::toNativeSeparators(m_settings.path), m_file->errorString()));
    m_file.reset();
    m_placed = true;
}

void AdmFile::restore()
{
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    if (m_placed) {
        QFile::remove(m_settings.path);
        if (m_keptOld)
            QFile::rename(backupPath(), m_settings.path);
    } else if (m_keptOld) {
        QFile::remove(backupPath());
    }
    m_placed = m_keptOld = false;
}

void AdmFile::finish()
{
    if (m_keptOld)
        QFile::remove(backupPath());
    m_placed = m_keptOld = false;
}
