#include "reports/LbxTables.h"

#include "platform/core/DutchFormat.h"
#include "platform/sys/WholeFile.h"
#include "reports/PostingRuns.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace
{

using Type = ParadoxField::Type;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool typeFits(Type expected, Type found)
{
    // Whole numbers may be short or long integers in a table the bookkeeping made.
    const auto whole = [](Type t) { return t == Type::Short || t == Type::Long; };
    return expected == found || (whole(expected) && whole(found));
}

int indexOf(const QList<ParadoxField> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The table's index of each expected field (the table has them all by now).
QList<int> fieldOrder(const QList<ParadoxField> &fields, const QList<ParadoxField> &expected)
{
    QList<int> order;
    for (const ParadoxField &f : expected)
        order << indexOf(fields, f.name);
    return order;
}

// The text of an invoice's ledger rows, before its number.
const QString InvoiceText = QStringLiteral("Rovena Factuurnr.: ");

double amount(Money m)
{
    return m.toDouble();
}

// Also a file without any write permission counts as read-only, which a privileged user could
// still replace.
bool writable(const QString &file)
{
    const QFileInfo info(file);
    return info.isWritable() && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                       QFileDevice::WriteOther));
}

} // namespace

const QString LbxTables::GbrName = QStringLiteral("DoorbGbr.db");
const QString LbxTables::DebName = QStringLiteral("DoorbDeb.db");

const QList<ParadoxField> &LbxTables::gbrFields()
{
    static const QList<ParadoxField> fields{
        ParadoxField::alpha("RekeningNummer", 20), ParadoxField::alpha("FaktDatum", 10),
        ParadoxField::of("Periode", Type::Long),   ParadoxField::of("Boekjaar", Type::Long),
        ParadoxField::of("Volgnr", Type::Long),    ParadoxField::alpha("Omschrijving", 40),
        ParadoxField::of("Dagboekkode", Type::Long), ParadoxField::alpha("Dagboeksoort", 3),
        ParadoxField::of("Bedrag", Type::Currency), ParadoxField::of("Valutakode", Type::Long),
        ParadoxField::of("Valutakoers", Type::Number), ParadoxField::of("ValutaPer", Type::Number),
        ParadoxField::of("BedragV", Type::Currency), ParadoxField::alpha("Type", 1),
        ParadoxField::of("Aantal", Type::Number)};
    return fields;
}

const QList<ParadoxField> &LbxTables::debFields()
{
    static const QList<ParadoxField> fields{
        ParadoxField::of("FaktNr", Type::Long),        ParadoxField::of("DebNr", Type::Long),
        ParadoxField::alpha("FaktDatum", 10),          ParadoxField::of("Periode", Type::Long),
        ParadoxField::of("Jaar", Type::Long),          ParadoxField::alpha("Naam", 50),
        ParadoxField::alpha("Adres", 50),              ParadoxField::alpha("PostKode", 10),
        ParadoxField::alpha("Woonplaats", 30),         ParadoxField::of("BedrExclBtw", Type::Currency),
        ParadoxField::of("BtwL", Type::Currency),      ParadoxField::of("BtwH", Type::Currency),
        ParadoxField::of("BedrInclBtw", Type::Currency), ParadoxField::of("BedrVreemdeVal", Type::Currency),
        ParadoxField::of("Valutakode", Type::Long),    ParadoxField::of("Koers", Type::Number),
        ParadoxField::of("KoersPer", Type::Number),    ParadoxField::alpha("Tegenrekening", 20),
        ParadoxField::alpha("KodeInk", 10),            ParadoxField::alpha("BankInk", 10),
        ParadoxField::alpha("Omschrijving", 40)};
    return fields;
}

LbxTables::LbxTables(Settings settings) : m_settings(std::move(settings))
{
    m_gbr.path = QDir(m_settings.folder).filePath(GbrName);
    m_deb.path = QDir(m_settings.folder).filePath(DebName);
}

LbxTables::~LbxTables() = default;

QString LbxTables::lockedFile() const
{
    return m_gbr.path;
}

QString LbxTables::kind() const
{
    return PostingRuns::Lbx;
}

QString LbxTables::description() const
{
    return QStringLiteral("de LBX-tabellen in %1").arg(native(m_settings.folder));
}

QStringList LbxTables::fileNames() const
{
    // In the order they go in place: DoorbDeb first, each index before its table.
    QStringList names;
    for (const TableFile *table : {&m_deb, &m_gbr})
        names << QFileInfo(table->indexPath()).fileName() << QFileInfo(table->path).fileName();
    return names;
}

void LbxTables::open(TableFile &table, const QList<ParadoxField> &expected, int keyFields)
{
    table.existed = QFileInfo::exists(table.path);
    table.indexExisted = QFileInfo::exists(table.indexPath());
    // Written beside the table under another name, it carries its own in its header.
    const QString tableName = QFileInfo(table.path).fileName();
    if (!table.existed) {
        // Keyed, so that the bookkeeping's engine refuses a second row of a key.
        table.contents = {expected, keyFields, {}, tableName};
        table.order = fieldOrder(table.contents.fields, expected);
        return;
    }
    // A table the bookkeeping set read-only is not replaced, whoever runs the posting.
    for (const QString &file : {table.path, table.indexPath()})
        if (QFileInfo::exists(file) && !writable(file))
            throw PostingFailure(
                QStringLiteral("De tabel %1 is alleen-lezen en kan niet worden bijgeschreven. Er is "
                               "niets doorgeboekt.")
                    .arg(native(file)));
    try {
        table.contents = ParadoxTable::read(table.path);
    } catch (const ParadoxError &e) {
        throw PostingFailure(e.message() + QStringLiteral(". Er is niets doorgeboekt."));
    }
    table.contents.tableName = tableName;
    QStringList wrong;
    for (const ParadoxField &f : expected) {
        const int i = indexOf(table.contents.fields, f.name);
        if (i < 0)
            wrong << QStringLiteral("%1 ontbreekt").arg(f.name);
        else if (!typeFits(f.type, table.contents.fields[i].type))
            wrong << QStringLiteral("%1 is van soort %2 in plaats van %3")
                         .arg(f.name, ParadoxTable::typeName(table.contents.fields[i].type),
                              ParadoxTable::typeName(f.type));
    }
    for (const ParadoxField &f : table.contents.fields)
        if (indexOf(expected, f.name) < 0)
            wrong << QStringLiteral("%1 hoort er niet in").arg(f.name);
    if (!wrong.isEmpty())
        throw PostingFailure(QStringLiteral("De tabel %1 heeft niet de velden van de boekhouding (%2). Er is niets "
                                            "doorgeboekt.")
                                 .arg(native(table.path), wrong.join(QStringLiteral(", "))));
    table.order = fieldOrder(table.contents.fields, expected);
}

void LbxTables::openBoth()
{
    if (!QFileInfo(m_settings.folder).isDir())
        throw PostingFailure(QStringLiteral("De map %1 van de boekhouding bestaat niet. Er is niets doorgeboekt.")
                                 .arg(native(m_settings.folder)));
    // A new DoorbGbr is keyed on account, date, period, year and Volgnr, its leading fields; a
    // new DoorbDeb on the invoice number.
    open(m_gbr, gbrFields(), 5);
    open(m_deb, debFields(), 1);
}

void LbxTables::prepare(const QVector<InvoicePosting::Line> &lines)
{
    workOut(lines);
    // What stops the run as the tables are now is said before the overview; the run checks again
    // when it writes.
    openBoth();
    checkInvoices();
    if (!gbrKeyHasVolgnr())
        gbrRecords();
    for (TableFile *table : {&m_gbr, &m_deb})
        table->contents.rows.clear();
}

void LbxTables::workOut(const QVector<InvoicePosting::Line> &lines)
{
    m_postings.clear();
    m_invoices.clear();
    const Settings &s = m_settings;
    QDate day;
    QString faktDatum;
    // The VAT in an amount at the high (0) and the low rate (1): a half year's lines hold a few
    // thousand different amounts, and each is worked out once.
    QHash<qint64, Money> vatIn[2];
    const auto vatOf = [&vatIn](Money bedrag, bool high, double rate) {
        QHash<qint64, Money> &known = vatIn[high ? 0 : 1];
        if (const auto found = known.constFind(bedrag.cents()); found != known.constEnd())
            return found.value();
        return known.insert(bedrag.cents(), bedrag.vatIncluded(rate)).value();
    };
    const QList<InvoicePosting::Invoice> invoices = InvoicePosting::invoices(lines);
    m_invoices.reserve(invoices.size());
    m_postings.reserve(2 * lines.size() + invoices.size());
    for (const InvoicePosting::Invoice &invoice : invoices) {
        const InvoicePosting::Line &first = lines[invoice.first];
        // The invoices of a day mostly follow each other and share its date.
        if (first.datum != day || faktDatum.isEmpty()) {
            day = first.datum;
            faktDatum = DutchFormat::date(day);
        }
        Invoice &taken = m_invoices.emplace_back();
        taken.faktNr = first.verkoopNr;
        taken.faktDatum = faktDatum;
        taken.omschrijving = InvoiceText + QString::number(first.verkoopNr);
        const qsizetype number = m_invoices.size() - 1;
        const auto posting = [&](const QString &account, Money bedrag, char16_t type) {
            if (!bedrag.isZero())
                m_postings.append({account, bedrag, number, type});
        };
        Money btwL, btwH;
        for (int i = invoice.first; i < invoice.first + invoice.count; ++i) {
            const InvoicePosting::Line &l = lines[i];
            const Money bedrag = l.prijs - l.korting;
            const double rate = l.btw == 1 ? s.btw1 : l.btw == 2 ? s.btw2 : 0;
            const Money vat = rate == 0 ? Money() : vatOf(bedrag, l.btw == 1, rate);
            posting(l.account, bedrag - vat, u'C');
            posting(l.btw == 1 ? s.rekBtwHoog : l.btw == 2 ? s.rekBtwLaag : QString(), vat, u'C');
            (l.btw == 1 ? btwH : btwL) += l.btw == 1 || l.btw == 2 ? vat : Money();
        }
        // The debtor of the invoice's last taken line.
        const InvoicePosting::Line &last = lines[invoice.first + invoice.count - 1];
        const bool collective = s.klantNr.has_value();
        const Money incl = invoice.teBetalen();
        taken.debtor = !incl.isZero();
        if (taken.debtor) {
            const QString voorNaam = collective ? QString() : last.voorNaam;
            const QString naam = collective ? s.klantNaam : last.naam;
            taken.debNr = collective ? *s.klantNr : qint64(last.klant.value_or(0));
            taken.naam = voorNaam.isEmpty() ? naam : voorNaam + QLatin1Char(' ') + naam;
            taken.adres = (collective ? QString() : last.straat) + QLatin1Char(' ') +
                          (collective ? QString() : last.hsNr);
            if (!collective) {
                taken.postKode = last.pc;
                taken.woonplaats = last.plaats;
            }
            taken.lastNaam = last.naam;
            taken.excl = incl - btwL - btwH;
            taken.btwL = btwL;
            taken.btwH = btwH;
            taken.incl = incl;
        }
        posting(s.rekDebiteuren, incl, u'D');
    }
}

void LbxTables::checkInvoices() const
{
    const int faktNr = indexOf(m_deb.contents.fields, QStringLiteral("FaktNr"));
    QSet<qint64> debInvoices;
    for (const QVariantList &row : m_deb.contents.rows)
        debInvoices.insert(row.value(faktNr).toLongLong());
    for (const Invoice &invoice : m_invoices)
        if (debInvoices.contains(invoice.faktNr))
            throw PostingFailure(QStringLiteral("Factuur %1 staat al in %2. Er is niets doorgeboekt.")
                                     .arg(invoice.faktNr)
                                     .arg(native(m_deb.path)));
}

namespace
{

// The fields of DoorbGbr's key: the table's own key when it has one; otherwise account, date,
// period and year with Volgnr.
QList<int> gbrKey(const ParadoxContents &contents)
{
    QList<int> key;
    if (contents.primaryKeyFields > 0) {
        for (int i = 0; i < contents.primaryKeyFields; ++i)
            key << i;
    } else {
        for (const char *name : {"RekeningNummer", "FaktDatum", "Periode", "Boekjaar", "Volgnr"})
            key << indexOf(contents.fields, QString::fromLatin1(name));
    }
    return key;
}

// The table's rows as they are, with room for the rows a run adds.
ParadoxRecords recordsOf(const ParadoxContents &contents, qsizetype added)
{
    ParadoxRecords records(contents.fields, contents.primaryKeyFields, contents.tableName);
    records.reserve(contents.rows.size() + added);
    for (const QVariantList &row : contents.rows)
        records.append(row);
    return records;
}

} // namespace

bool LbxTables::gbrKeyHasVolgnr() const
{
    return gbrKey(m_gbr.contents).contains(indexOf(m_gbr.contents.fields, QStringLiteral("Volgnr")));
}

ParadoxRecords LbxTables::gbrRecords() const
{
    const ParadoxContents &contents = m_gbr.contents;
    ParadoxRecords records = recordsOf(contents, m_postings.size());

    const int volgnrField = indexOf(contents.fields, QStringLiteral("Volgnr"));
    QList<int> key = gbrKey(contents);
    const bool keyHasVolgnr = key.removeAll(volgnrField) > 0;
    // The rest of a row's key, the fields besides Volgnr, as their bytes in the table: what the
    // bookkeeping's engine compares.
    QByteArray rest;
    const auto restOf = [&](qsizetype record) -> const QByteArray & {
        rest.resize(0);
        for (const int field : key)
            rest.append(records.bytes(record, field));
        return rest;
    };
    // Per rest of a key in the table or added: the Volgnrs the table holds it with, and the lowest
    // Volgnr that may be free. A taken key gets the next Volgnr, as the bookkeeping's own key
    // violation asks; the rows added only ever take Volgnrs from there on, so the search for a
    // key goes on where its last one ended.
    struct Taken {
        QSet<qint64> inTable;
        qint64 next = 1;
    };
    QHash<QByteArray, Taken> taken;
    for (qsizetype r = 0; r < contents.rows.size(); ++r) {
        Taken &t = taken[restOf(r)];
        if (keyHasVolgnr) {
            const QVariant &volgnr = contents.rows[r].value(volgnrField);
            if (!volgnr.isNull())
                t.inTable.insert(volgnr.toLongLong());
        }
    }

    const Settings &s = m_settings;
    const QList<int> &o = m_gbr.order; // the table's field of each of gbrFields()
    qsizetype previous = -1, previousInvoice = -1;
    for (const Posting &p : m_postings) {
        qsizetype r;
        if (p.invoice == previousInvoice) {
            // The invoice's fields as its posting before has them; the posting's own are set below.
            r = records.appendCopy(previous);
        } else {
            const Invoice &invoice = m_invoices[p.invoice];
            r = records.append();
            records.setText(r, o[1], invoice.faktDatum);
            records.setWhole(r, o[2], s.periode);
            records.setWhole(r, o[3], s.boekjaar);
            records.setWhole(r, o[4], 1); // Volgnr
            records.setText(r, o[5], invoice.omschrijving);
            records.setWhole(r, o[6], s.dagboek);
            records.setText(r, o[7], u"ZOM"); // Dagboeksoort
            records.setWhole(r, o[9], 0);     // Valutakode
            records.setNumber(r, o[10], 0.0); // Valutakoers
            records.setNumber(r, o[11], 0.0); // ValutaPer
            records.setNumber(r, o[14], 0.0); // Aantal
        }
        previous = r;
        previousInvoice = p.invoice;
        const double bedrag = amount(p.bedrag);
        records.setText(r, o[0], p.account); // RekeningNummer
        records.setNumber(r, o[8], bedrag);
        records.setNumber(r, o[12], bedrag); // BedragV
        records.setText(r, o[13], QStringView(&p.type, 1));
        const QByteArray &own = restOf(r);
        if (!keyHasVolgnr) {
            if (taken.contains(own))
                throw PostingFailure(
                    QStringLiteral("De sleutel van een boeking bestaat al in %1. Er is niets doorgeboekt.")
                        .arg(native(m_gbr.path)));
            taken.insert(own, {});
            continue;
        }
        auto found = taken.find(own);
        if (found == taken.end())
            found = taken.insert(own, {});
        Taken &t = found.value();
        qint64 volgnr = t.next;
        while (t.inTable.contains(volgnr))
            ++volgnr;
        t.next = volgnr + 1;
        records.setWhole(r, volgnrField, volgnr);
    }
    return records;
}

ParadoxRecords LbxTables::debRecords() const
{
    const ParadoxContents &contents = m_deb.contents;
    ParadoxRecords records = recordsOf(contents, m_invoices.size());
    const Settings &s = m_settings;
    const QList<int> &o = m_deb.order; // the table's field of each of debFields()
    for (const Invoice &i : m_invoices) {
        if (!i.debtor)
            continue;
        const qsizetype r = records.append();
        records.setWhole(r, o[0], i.faktNr);
        records.setWhole(r, o[1], i.debNr);
        records.setText(r, o[2], i.faktDatum);
        records.setWhole(r, o[3], s.periode);
        records.setWhole(r, o[4], s.boekjaar); // Jaar
        records.setText(r, o[5], i.naam);
        records.setText(r, o[6], i.adres);
        records.setText(r, o[7], i.postKode);
        records.setText(r, o[8], i.woonplaats);
        records.setNumber(r, o[9], amount(i.excl)); // BedrExclBtw
        records.setNumber(r, o[10], amount(i.btwL));
        records.setNumber(r, o[11], amount(i.btwH));
        records.setNumber(r, o[12], amount(i.incl)); // BedrInclBtw
        records.setNumber(r, o[13], amount(i.incl)); // BedrVreemdeVal
        records.setWhole(r, o[14], 0);               // Valutakode
        records.setNumber(r, o[15], 0.0);            // Koers
        records.setNumber(r, o[16], 0.0);            // KoersPer
        // Tegenrekening, KodeInk and BankInk stay empty.
        records.setText(r, o[20], i.lastNaam); // Omschrijving
    }
    return records;
}

LbxTables::CopyPaths LbxTables::copyPaths(const TableFile &table, const QString &run, bool replace)
{
    CopyPaths paths;
    paths.copy = PostingJournal::copyOf(table.path, run);
    paths.indexCopy = PostingJournal::copyOf(table.indexPath(), run);
    // A copy made again replaces the one there by a rename, so that a copy is always whole.
    paths.written = replace ? paths.copy + QStringLiteral(".opnieuw") : paths.copy;
    paths.indexWritten = replace ? paths.indexCopy + QStringLiteral(".opnieuw") : paths.indexCopy;
    return paths;
}

ParadoxFile LbxTables::layOut(const TableFile &table, const ParadoxRecords &records, const QString &run,
                              bool replace) const
{
    const CopyPaths paths = copyPaths(table, run, replace);
    try {
        return ParadoxFile(paths.written, records,
                           table.contents.primaryKeyFields > 0 ? paths.indexWritten : QString());
    } catch (const ParadoxError &e) {
        throw PostingFailure(e.message() + QStringLiteral(". Er is niets doorgeboekt."));
    }
}

QList<PostingJournal::File> LbxTables::writeCopies(const TableFile &table, ParadoxFile file,
                                                   const std::optional<QByteArray> &before,
                                                   const std::optional<QByteArray> &indexBefore,
                                                   const QString &run, bool replace) const
{
    const bool keyed = table.contents.primaryKeyFields > 0;
    const auto [copy, indexCopy, written, indexWritten] = copyPaths(table, run, replace);
    // The copies' digests from their bytes as written, which are what the files hold.
    QHash<QString, QByteArray> digests;
    try {
        file.save([&digests](const QString &path, QByteArrayView bytes) {
            digests.insert(path, QCryptographicHash::hash(bytes, PostingJournal::DigestAlgorithm).toHex());
        });
    } catch (const ParadoxError &e) {
        throw PostingFailure(e.message() + QStringLiteral(". Er is niets doorgeboekt."));
    }
    if (replace) {
        if (!keyed)
            QFile::remove(indexCopy);
        for (const auto &[from, to] : {std::pair{indexWritten, indexCopy}, std::pair{written, copy}})
            if (QFileInfo::exists(from) &&
                std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
                throw PostingFailure(QStringLiteral("%1 kan niet worden vervangen: %2.")
                                         .arg(native(to), WholeFile::systemReason(errno)));
    }
    PostingJournal::reachedStep((replace ? QStringLiteral("opnieuw ") : QStringLiteral("kopie ")) +
                                QFileInfo(table.path).fileName());
    // The index goes in before its table, and a stale index of a table without key goes.
    QList<PostingJournal::File> files;
    if (keyed || indexBefore)
        files << PostingJournal::File{QFileInfo(table.indexPath()).fileName(), indexBefore,
                                      keyed ? digests.value(indexWritten) : QByteArray()};
    files << PostingJournal::File{QFileInfo(table.path).fileName(), before, digests.value(written)};
    return files;
}

QList<PostingJournal::File> LbxTables::writeBeside()
{
    // The tables as they are now: what the bookkeeping imported and cleared, and what another
    // workstation's posting added, since the overview was made.
    QList<std::optional<QByteArray>> before;
    for (TableFile *table : {&m_gbr, &m_deb})
        for (const QString &file : {table->path, table->indexPath()})
            before << PostingJournal::digest(file);
    openBoth();
    checkInvoices();
    // DoorbDeb is laid out beside DoorbGbr's rows and file; the files are written one after the
    // other, DoorbGbr first, and what stops the run is told in that order.
    std::optional<ParadoxFile> debFile;
    std::exception_ptr debFailure;
    const auto layOutDeb = [&] {
        try {
            debFile.emplace(layOut(m_deb, debRecords(), run(), false));
        } catch (...) {
            debFailure = std::current_exception();
        }
    };
    std::thread debLayout;
    try {
        debLayout = std::thread(layOutDeb);
    } catch (const std::system_error &) {
        // Without a thread of its own it is laid out here, after DoorbGbr.
    }
    const auto joined = qScopeGuard([&debLayout] {
        if (debLayout.joinable())
            debLayout.join();
    });
    const QList<PostingJournal::File> gbr =
        writeCopies(m_gbr, layOut(m_gbr, gbrRecords(), run(), false), before[0], before[1], run(), false);
    if (debLayout.joinable())
        debLayout.join();
    else
        layOutDeb();
    if (debFailure)
        std::rethrow_exception(debFailure);
    const QList<PostingJournal::File> deb =
        writeCopies(m_deb, std::move(*debFile), before[2], before[3], run(), false);
    // DoorbDeb goes in first: the debtor row of an invoice is there before its ledger rows.
    return deb + gbr;
}

bool LbxTables::holds(const TableFile &table, const PostingJournal::File &file)
{
    return file.name == QFileInfo(table.path).fileName() ||
           file.name == QFileInfo(table.indexPath()).fileName();
}

QString LbxTables::putInPlace(PostingJournal::Journal &journal, const QString &journalPath, bool recovering)
{
    // Both tables are looked at first, so that what keeps either from going in is found before
    // anything does; DoorbGbr is looked at again just before its own renames, so that what the
    // bookkeeping did in the meantime, also between the two tables, is not undone.
    bool remade = false;
    for (const TableFile *table : {&m_deb, &m_gbr})
        remade = remakeChanged(journal, *table) || remade;
    if (remade)
        PostingJournal::write(journalPath, journal);
    if (recovering)
        PostingJournal::checkCopies(m_settings.folder, journal);
    for (const TableFile *table : {&m_deb, &m_gbr}) {
        if (table == &m_gbr && remakeChanged(journal, *table))
            PostingJournal::write(journalPath, journal);
        PostingJournal::Journal pair = journal;
        pair.files.removeIf([&](const PostingJournal::File &f) { return !holds(*table, f); });
        PostingJournal::putInPlace(m_settings.folder, pair,
                                   recovering ? PostingJournal::Copies::Check
                                              : PostingJournal::Copies::JustWritten);
    }
    return {};
}

bool LbxTables::remakeChanged(PostingJournal::Journal &journal, const TableFile &table)
{
    const QDir dir(m_settings.folder);
    bool toPlace = false, differs = false;
    for (const PostingJournal::File &f : journal.files)
        if (holds(table, f) && !PostingJournal::placed(m_settings.folder, journal, f)) {
            toPlace = true;
            differs = differs || PostingJournal::digest(dir.filePath(f.name)) != f.before;
        }
    if (!toPlace || !differs)
        return false;
    const bool gbr = &table == &m_gbr;
    LbxTables again(m_settings);
    TableFile &now = gbr ? again.m_gbr : again.m_deb;
    if (m_fromMarks.isEmpty())
        again.takeRunRows(journal, now);
    else
        again.workOut(m_fromMarks);
    const std::optional<QByteArray> before = PostingJournal::digest(now.path);
    const std::optional<QByteArray> indexBefore = PostingJournal::digest(now.indexPath());
    if (gbr) {
        again.open(now, gbrFields(), 5);
    } else {
        again.open(now, debFields(), 1);
        again.checkInvoices();
    }
    const QString run = journal.format >= 3 ? journal.run : QString();
    const QList<PostingJournal::File> files =
        again.writeCopies(now, again.layOut(now, gbr ? again.gbrRecords() : again.debRecords(), run, true),
                          before, indexBefore, run, true);
    // In the journal's place of the table's files.
    qsizetype at = -1;
    for (qsizetype i = journal.files.size() - 1; i >= 0; --i)
        if (holds(now, journal.files[i])) {
            journal.files.removeAt(i);
            at = i;
        }
    for (qsizetype i = 0; i < files.size(); ++i)
        journal.files.insert(at + i, files[i]);
    return true;
}

void LbxTables::takeRunRows(const PostingJournal::Journal &journal, const TableFile &of)
{
    QSet<int> runs;
    for (const auto &line : journal.lines)
        runs.insert(line.first);
    QHash<int, qsizetype> known;
    const auto invoice = [&](int faktNr, const QString &faktDatum) -> Invoice & {
        auto found = known.constFind(faktNr);
        if (found == known.constEnd()) {
            Invoice &added = m_invoices.emplace_back();
            added.faktNr = faktNr;
            added.faktDatum = faktDatum;
            added.omschrijving = InvoiceText + QString::number(faktNr);
            found = known.insert(faktNr, m_invoices.size() - 1);
        }
        return m_invoices[found.value()];
    };
    const bool deb = &of == &m_deb;
    const QString copy = PostingJournal::copyOf(of.path, journal);
    ParadoxContents contents;
    try {
        contents = ParadoxTable::read(copy);
    } catch (const ParadoxError &e) {
        throw PostingFailure(e.message());
    }
    const auto field = [&](const QVariantList &row, const char *name) {
        return row.value(indexOf(contents.fields, QString::fromLatin1(name)));
    };
    const auto money = [&](const QVariantList &row, const char *name) {
        return Money::fromDouble(field(row, name).toDouble());
    };
    for (const QVariantList &row : contents.rows) {
        if (deb) {
            const int faktNr = field(row, "FaktNr").toInt();
            if (!runs.contains(faktNr))
                continue;
            Invoice &i = invoice(faktNr, field(row, "FaktDatum").toString());
            i.debtor = true;
            i.debNr = field(row, "DebNr").toLongLong();
            i.naam = field(row, "Naam").toString();
            i.adres = field(row, "Adres").toString();
            i.postKode = field(row, "PostKode").toString();
            i.woonplaats = field(row, "Woonplaats").toString();
            i.lastNaam = field(row, "Omschrijving").toString();
            i.excl = money(row, "BedrExclBtw");
            i.btwL = money(row, "BtwL");
            i.btwH = money(row, "BtwH");
            i.incl = money(row, "BedrInclBtw");
            m_settings.periode = field(row, "Periode").toInt();
            m_settings.boekjaar = field(row, "Jaar").toInt();
            continue;
        }
        const QString omschrijving = field(row, "Omschrijving").toString();
        bool number = false;
        const int faktNr =
            omschrijving.startsWith(InvoiceText) ? omschrijving.mid(InvoiceText.size()).toInt(&number) : 0;
        if (!number || !runs.contains(faktNr))
            continue;
        invoice(faktNr, field(row, "FaktDatum").toString());
        const QString type = field(row, "Type").toString();
        m_postings.append({field(row, "RekeningNummer").toString(), money(row, "Bedrag"), known.value(faktNr),
                           type.isEmpty() ? u'C' : type.at(0).unicode()});
        m_settings.periode = field(row, "Periode").toInt();
        m_settings.boekjaar = field(row, "Boekjaar").toInt();
        m_settings.dagboek = field(row, "Dagboekkode").toInt();
    }
}

void LbxTables::rebuildFiles(Database &db, PostingJournal::Journal &journal)
{
    // A copy that cannot be read is made again from the table as it is now and the run's rows
    // worked out again from the rows it marked (with this form's period and year, as the copy
    // that held the run's own is lost).
    for (const TableFile *table : {&m_deb, &m_gbr}) {
        const QString copy = PostingJournal::copyOf(table->path, journal);
        if (!QFileInfo::exists(copy) || journal.lines.isEmpty())
            continue;
        ParadoxContents copied;
        try {
            copied = ParadoxTable::read(copy);
        } catch (const ParadoxError &) {
            m_fromMarks = rowsOf(db, journal, description());
            const auto done = qScopeGuard([this] { m_fromMarks.clear(); });
            remakeChanged(journal, *table);
            continue;
        }
        // A keyed table whose index went in without it: the table there is the one the run read,
        // as nobody reads a table beside an index that is not its own, and its copy goes in as it is.
        if (copied.primaryKeyFields > 0 &&
            !QFileInfo::exists(PostingJournal::copyOf(table->indexPath(), journal)) &&
            QFileInfo::exists(table->indexPath()))
            for (PostingJournal::File &f : journal.files)
                if (f.name == QFileInfo(table->path).fileName())
                    f.before = PostingJournal::digest(table->path);
    }
}
