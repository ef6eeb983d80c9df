#include "reports/LbxTables.h"

#include "platform/core/DutchFormat.h"
#include "reports/PostingRuns.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <exception>
#include <optional>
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
    QStringList names;
    for (const TableFile *table : {&m_gbr, &m_deb})
        names << QFileInfo(table->path).fileName() << QFileInfo(table->indexPath()).fileName();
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
        taken.omschrijving = QStringLiteral("Rovena Factuurnr.: %1").arg(first.verkoopNr);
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
    // What stops the run as the tables are now is said before the overview; the run checks again
    // when it writes.
    openBoth();
    checkInvoices();
    if (!gbrKeyHasVolgnr())
        gbrRecords();
    for (TableFile *table : {&m_gbr, &m_deb})
        table->contents.rows.clear();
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

QList<PostingJournal::File> LbxTables::writeBeside()
{
    // The tables as they are now: what the bookkeeping imported and cleared, and what another
    // workstation's posting added, since the overview was made.
    QList<PostingJournal::File> files;
    QList<std::optional<QByteArray>> before;
    for (TableFile *table : {&m_gbr, &m_deb})
        for (const QString &file : {table->path, table->indexPath()})
            before << PostingJournal::digest(file);
    openBoth();
    checkInvoices();
    const auto keyed = [](const TableFile &table) { return table.contents.primaryKeyFields > 0; };
    const auto laidOut = [&keyed](const TableFile &table, const ParadoxRecords &records) {
        return ParadoxFile(PostingJournal::copyOf(table.path), records,
                           keyed(table) ? PostingJournal::copyOf(table.indexPath()) : QString());
    };
    // DoorbDeb is laid out beside DoorbGbr's rows and file; the files are written one after the
    // other, DoorbGbr first, and what stops the run is told in that order.
    std::optional<ParadoxFile> debFile;
    std::exception_ptr debFailure;
    std::thread debLayout([&] {
        try {
            debFile.emplace(laidOut(m_deb, debRecords()));
        } catch (...) {
            debFailure = std::current_exception();
        }
    });
    const auto join = [&debLayout] {
        if (debLayout.joinable())
            debLayout.join();
    };
    const auto joined = qScopeGuard(join);
    std::optional<ParadoxFile> gbrFile;
    int i = 0;
    for (TableFile *table : {&m_gbr, &m_deb}) {
        const QString copy = PostingJournal::copyOf(table->path);
        const QString indexCopy = PostingJournal::copyOf(table->indexPath());
        // The copies' digests from their bytes as written, which are what the files hold.
        QHash<QString, QByteArray> digests;
        try {
            if (table == &m_gbr) {
                gbrFile.emplace(laidOut(m_gbr, gbrRecords()));
            } else {
                join();
                if (debFailure)
                    std::rethrow_exception(debFailure);
            }
            (table == &m_gbr ? gbrFile : debFile)
                ->save([&digests](const QString &path, QByteArrayView bytes) {
                    digests.insert(path,
                                   QCryptographicHash::hash(bytes, PostingJournal::DigestAlgorithm).toHex());
                });
        } catch (const ParadoxError &e) {
            throw PostingFailure(e.message() + QStringLiteral(". Er is niets doorgeboekt."));
        }
        PostingJournal::reachedStep(QStringLiteral("kopie ") + QFileInfo(table->path).fileName());
        // The index goes in before its table, and a stale index of a table without key goes.
        if (keyed(*table) || before[i + 1])
            files << PostingJournal::File{QFileInfo(table->indexPath()).fileName(), before[i + 1],
                                          keyed(*table) ? digests.value(indexCopy) : QByteArray()};
        files << PostingJournal::File{QFileInfo(table->path).fileName(), before[i], digests.value(copy)};
        i += 2;
    }
    return files;
}
