/*
 * Converts the guilder amounts in a fixed list of tables to euros, behind a dialog that may
 * succeed only once per database. The start handler checks the guards, asks, claims sole use,
 * checks again and makes the guard table; after that a single transaction runs the table steps,
 * brings the invoice headers in line with their lines and writes the guard row. The settings flag
 * follows the commit. The work runs on the window's own thread and lets events through between
 * rows, so m_bezig holds the window open until the run has ended.
 */
#include "shell/Euroconv.h"

#include "platform/core/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/SoleUse.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <optional>

using namespace FormWidgets;

namespace
{

const QString Refused = QStringLiteral("Euroconversie is reeds uitgevoerd, programma wordt afgesloten !!");

// A money value in whole cents; amounts were rounded to cents, so this is exact.
qint64 cents(double value)
{
    // 12.34 becomes 1234. Sums, headers and payments are compared as whole numbers, because two
    // doubles that print alike can still differ in their last bits.
    return Rounding::toScaled(value, 2).value_or(0);
}

} // namespace

QString TEuroConversieForm::GuardTable()
{
    return QStringLiteral("EUROCONV");
}

void declareEuroConversion()
{
    TableDef guard;
    guard.name = TEuroConversieForm::GuardTable();
    // The timestamp is informative only: reedsUitgevoerd counts rows and does not look at the
    // moment stored.
    guard.fields = {FieldDef::timestamp("Uitgevoerd")};
    TableDefs::add(guard);
}

const QList<TEuroConversieForm::Stap> &TEuroConversieForm::stappen()
{
    // Amounts of 2WIELERS and SPECIFIC go to whole euros, the others to cents: 1000 guilders
    // becomes 454 with 0 decimals and 453.78 with 2. Table and field names must exist in the table
    // definitions, or converteerTabel throws and the whole run is rolled back. FACTRGL, FACTUUR
    // and BETAAL have to be in this list, since synchroniseer compares their amounts as euros.
    static const QList<Stap> list = {
        {QStringLiteral("2WIELERS"), {QStringLiteral("Inkoopprys"), QStringLiteral("Verkoopprys")}, 0,
         QStringLiteral("Conversie Voorraad Tweewielers Tabel!!")},
        {QStringLiteral("ARTIKEL"),
         {QStringLiteral("VerkPrys"), QStringLiteral("Inkoopprijs1"), QStringLiteral("Inkoopprijs2"),
          QStringLiteral("Inkoopprijs3")},
         2, QStringLiteral("Conversie Artikel Tabel!!")},
        {QStringLiteral("BESTEL"), {QStringLiteral("Inkoopprys"), QStringLiteral("Verkoopprys")}, 2,
         QStringLiteral("Conversie Bestellingen Tabel!!")},
        {QStringLiteral("BETAAL"), {QStringLiteral("Bedrag")}, 2, QStringLiteral("Conversie Betalingen Tabel!!")},
        {QStringLiteral("FACTRGL"), {QStringLiteral("Prijs"), QStringLiteral("InkoopPrijs"), QStringLiteral("Korting")},
         2, QStringLiteral("Conversie Factuurregels Tabel!!")},
        {QStringLiteral("FACTUUR"),
         {QStringLiteral("Bedrag"), QStringLiteral("Korting_Materiaal"), QStringLiteral("Korting_Tweewielers"),
          QStringLiteral("UurTarief")},
         2, QStringLiteral("Conversie FactuurHoofd Tabel!!")},
        {QStringLiteral("PREMIE"),
         {QStringLiteral("Waarde"), QStringLiteral("PremieR1"), QStringLiteral("PremieR2"),
          QStringLiteral("PremieR3")},
         2, QStringLiteral("Conversie Premie Tabel!!")},
        {QStringLiteral("RGL2WIEL"), {QStringLiteral("Prys"), QStringLiteral("InkoopPrys")}, 2,
         QStringLiteral("Conversie Historie Tweewielers Tabel!!")},
        {QStringLiteral("RGLONDER"), {QStringLiteral("Prys"), QStringLiteral("InkoopPrys")}, 2,
         QStringLiteral("Conversie Historie Onderdelen Tabel!!")},
        {QStringLiteral("RGLWERKP"), {QStringLiteral("Prys")}, 2,
         QStringLiteral("Conversie Historie Werkzaamheden Tabel!!")},
        {QStringLiteral("SPECIFIC"), {QStringLiteral("Inkoopprys")}, 0,
         QStringLiteral("Conversie Specificaties Tabel!!")},
        {QStringLiteral("SYSTEEM"), {QStringLiteral("UurTarief")}, 2, QStringLiteral("Conversie Systeem Tabel!!"),
         true},
    };
    return list;
}

TEuroConversieForm::TEuroConversieForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EuroConversieForm"));
    setWindowTitle(QStringLiteral("Euroconversie"));
    setHelpContext(this, 145);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    UitlegLabel = named(new QLabel(QStringLiteral(
                                       "Met deze conversie worden alle bedragen in de historiebestanden en de prijzen "
                                       "van de tweewielers en onderdelen omgerekend van guldens naar euro's.\n"
                                       "De bedragen op de servicekaart moet u zelf met de hand aanpassen.\n"
                                       "Na de conversie worden de facturen in euro's afgedrukt, zonder de tegenwaarde "
                                       "in guldens.\n"
                                       "Maak voor u begint eerst meerdere backups.\n\n"
                                       "DEZE CONVERSIE KAN MAAR 1 KEER UITGEVOERD WORDEN."),
                                   this),
                        "UitlegLabel");
    UitlegLabel->setWordWrap(true);
    layout->addWidget(UitlegLabel);
    VoortgangProgressBar = named(new QProgressBar(this), "VoortgangProgressBar");
    VoortgangProgressBar->setValue(0);
    layout->addWidget(VoortgangProgressBar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    StartBitBtn = button("StartBitBtn", QStringLiteral(" &Start conversie"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral(" &Afsluiten"), this);
    buttons->addWidget(StartBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    StatusBar = named(new QStatusBar(this), "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    connect(StartBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TEuroConversieForm::StartBitBtnClick));
    // Connected to reject, which is virtual, so the override below also decides for this button.
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TEuroConversieForm::reject()
{
    // Escape arrives here too. The refusals in StartBitBtnClick can use this path because m_bezig
    // is still false at that point.
    if (!m_bezig)
        QDialog::reject();
}

void TEuroConversieForm::closeEvent(QCloseEvent *event)
{
    // The title bar's close button comes in as a close event. Ignoring it keeps the window, and
    // with it the object whose handler is still running, alive.
    if (m_bezig)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TEuroConversieForm::status(const QString &text)
{
    StatusBar->showMessage(text);
}

void TEuroConversieForm::voortgang()
{
    VoortgangProgressBar->setValue(VoortgangProgressBar->value() + 1);
    // Without this the bar and the status text would not repaint until the loop ends. Keyboard and
    // mouse input stays queued, but other events are still delivered, which is why m_bezig is
    // needed besides the disabled buttons.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TEuroConversieForm::reedsUitgevoerd(Database &db)
{
    // One guard is enough to refuse. The settings file comes first, so a set flag spares the
    // query.
    if (RovenaSettings().isJa(RovenaIni::Euro))
        return true;
    // Before the first attempt there is no guard table, and counting rows in it would fail. An
    // existing but empty table means an attempt that did not commit, which may be repeated.
    return db.tableExists(GuardTable())
           && db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(GuardTable()))).toLongLong() > 0;
}

void TEuroConversieForm::StartBitBtnClick()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    if (reedsUitgevoerd(db)) {
        Prompts::information(Refused);
        reject();
        return;
    }
    if (!Prompts::yesNo(QStringLiteral("Weet u zeker dat u de Euroconversie wilt starten ?"))) {
        reject();
        return;
    }
    // A local of the whole handler, so it outlives the second check, the transaction and the
    // settings write.
    SoleUse sole(*RovenaDataModule->Presence);
    if (!sole.acquired()) {
        Prompts::warning(SoleUse::refusedMessage());
        return;
    }
    // Another workstation may have converted between the question and the claim.
    if (reedsUitgevoerd(db)) {
        Prompts::information(Refused);
        reject();
        return;
    }
    // Made before the transaction: a table made inside one that rolls back would linger in the
    // connection's knowledge of which tables exist.
    db.createTable(GuardTable());

    // Carries the error text out of the block below, so that the message appears only after bezig
    // is gone: the buttons work again and the hourglass has ended.
    std::optional<QString> fout;
    {
        // Whatever ends the run, the window can be used and closed again afterwards.
        struct Bezig {
            TEuroConversieForm &form;
            HourGlass hourGlass;
            // The destructor undoes this on every way out of the block, including exceptions other
            // than DatabaseError.
            explicit Bezig(TEuroConversieForm &f) : form(f) { zet(true); }
            ~Bezig() { zet(false); }
            void zet(bool bezig)
            {
                form.m_bezig = bezig;
                form.StartBitBtn->setEnabled(!bezig);
                form.AfsluitenBitBtn->setEnabled(!bezig);
            }
        } bezig(*this);
        try {
            converteer(db);
        } catch (const DatabaseError &e) {
            fout = e.message();
        }
    }
    if (fout) {
        // Nothing was committed, so the window returns to its starting state and the user can try
        // again from here.
        status(QString());
        VoortgangProgressBar->setValue(0);
        Prompts::error(*fout);
        return;
    }
    // Written only after the commit. Set any earlier, the flag would survive a rollback and refuse
    // every later attempt while the amounts were still in guilders.
    try {
        RovenaSettings().write(RovenaIni::Euro, QStringLiteral("JA"));
    } catch (const IniWriteError &e) {
        // The database guard holds already; the settings file only repeats it.
        Prompts::error(QString::fromUtf8(e.what()));
    }
    accept();
}

void TEuroConversieForm::converteer(Database &db)
{
    // An exception from any step leaves this method before the commit, so converted amounts and
    // guard row are kept together or dropped together.
    Transaction tx(db);
    for (const Stap &stap : stappen())
        converteerTabel(db, stap);
    // Must follow all table steps: it adds up invoice lines that are already converted and
    // rounded, and compares them with converted headers.
    synchroniseer(db);
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(q(GuardTable()), q(QStringLiteral("Uitgevoerd"))),
            {QDateTime::currentDateTime()});
    tx.commit();
}

void TEuroConversieForm::converteerTabel(Database &db, const Stap &stap)
{
    status(stap.status);
    // Row by row through the key: every row is read once and written once, in key order.
    const TableDef *def = TableDefs::find(stap.tabel);
    if (!def)
        throw DatabaseError(QStringLiteral("Tabel %1 is onbekend").arg(stap.tabel));
    // A table without a declared primary key is addressed by its hidden key column, so that each
    // UPDATE still hits exactly the row that was read.
    const QStringList key = def->primaryKey.isEmpty() ? QStringList{hiddenKeyName()} : def->primaryKey;
    QStringList keyColumns, fieldColumns, sets, where;
    for (const QString &k : key) {
        keyColumns << q(k);
        where << q(k) + QStringLiteral(" = ?");
    }
    for (const QString &veld : stap.velden) {
        const FieldDef *field = def->field(veld);
        if (!field)
            throw DatabaseError(QStringLiteral("Veld %1 ontbreekt in tabel %2").arg(veld, stap.tabel));
        // The column name is taken from the definition that was found, not from the step's own
        // text.
        fieldColumns << q(field->name);
        sets << q(field->name) + QStringLiteral(" = ?");
    }
    const QString order = keyColumns.join(QStringLiteral(", "));
    // The key columns come first and the amounts after them; the loop below relies on that order.
    // The key list is used twice, as the first columns and as the sort order, which also settles
    // which row counts as the first when LIMIT 1 applies.
    QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1%4")
                                       .arg(order, fieldColumns.join(QStringLiteral(", ")), q(def->name),
                                            stap.alleenEerste ? QStringLiteral(" LIMIT 1") : QString()));
    // The placeholders stand in the order amounts, then key, so the parameters must be added in
    // that order.
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(q(def->name), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    VoortgangProgressBar->setRange(0, int(rows.size()));
    VoortgangProgressBar->setValue(0);
    // Number of leading key columns in a row, and so the index of its first amount.
    const int keys = int(key.size());
    for (const SqlRow &row : rows) {
        QVariantList params;
        for (int i = 0; i < stap.velden.size(); ++i) {
            const QVariant old = row.at(keys + i);
            // A null amount stays null and does not turn into 0. 100 guilders divided by 2.20371
            // is 45.378, stored as 45.38 with 2 decimals and as 45 with 0.
            params << (old.isNull() ? old : QVariant(Rounding::roundHalfAway(old.toDouble() / Koers, stap.decimalen)));
        }
        // The key values fill the WHERE part. They are written back nowhere, so the rows keep
        // their identity.
        for (int i = 0; i < keys; ++i)
            params << row.at(i);
        db.exec(update, params);
        voortgang();
    }
}

// Rounding each line separately can give another total than rounding the header. Three lines of 10
// guilders become 4.54 each, 13.62 together, while a header of 30 guilders becomes 13.61. The
// lines win: the header is set to their sum.
void TEuroConversieForm::synchroniseer(Database &db)
{
    status(QStringLiteral("Synchronisatie factuurhoofd, factuurregels en betalingen!!"));
    // What each document's lines come to: their prices less their discounts, as the header keeps it.
    QHash<qint64, qint64> regels;
    // COALESCE matters for a line without a discount: price minus null is null, and SUM would
    // leave the whole line out.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1, SUM(COALESCE(%2, 0) - COALESCE(%3, 0)) FROM %4 "
                                                      "GROUP BY %1")
                                           .arg(q(QStringLiteral("VerkoopNr")), q(QStringLiteral("Prijs")),
                                                q(QStringLiteral("Korting")), q(QStringLiteral("FACTRGL")))))
        regels.insert(row.at(0).toLongLong(), cents(row.at(1).toDouble()));

    const QString betaling = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(q(QStringLiteral("Bedrag")), q(QStringLiteral("BETAAL")),
                                      q(QStringLiteral("FactuurNr")));
    const QString betalingBijwerken = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                          .arg(q(QStringLiteral("BETAAL")), q(QStringLiteral("Bedrag")),
                                               q(QStringLiteral("FactuurNr")));
    const QString kopBijwerken = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                     .arg(q(QStringLiteral("FACTUUR")), q(QStringLiteral("Bedrag")),
                                          q(QStringLiteral("Nummer")));
    // Read completely before the updates start; the amounts compared below are those the table
    // step left behind.
    const QList<SqlRow> koppen = db.select(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                               .arg(q(QStringLiteral("Nummer")), q(QStringLiteral("Bedrag")),
                                                    q(QStringLiteral("FACTUUR"))));
    VoortgangProgressBar->setRange(0, int(koppen.size()));
    VoortgangProgressBar->setValue(0);
    for (const SqlRow &kop : koppen) {
        const QVariant nummer = kop.at(0);
        // An invoice number without lines is not in the hash and counts as 0.
        const qint64 som = regels.value(nummer.toLongLong(), 0);
        const qint64 bedrag = cents(kop.at(1).toDouble());
        if (bedrag != som) {
            // With a header of 13.61 and lines of 13.62, a payment of 13.61 also becomes 13.62, so
            // a fully paid invoice stays fully paid. A part payment of 5.00 is left alone, and so
            // is an invoice without a payment.
            const QVariant betaald = db.selectValue(betaling, {nummer});
            // A payment of the full amount follows the header.
            if (!betaald.isNull() && cents(betaald.toDouble()) == bedrag)
                db.exec(betalingBijwerken, {double(som) / 100.0, nummer});
            // Back from cents to the stored amount: 1362 becomes 13.62.
            db.exec(kopBijwerken, {double(som) / 100.0, nummer});
        }
        // Counts every header, corrected or not, because the range was set to the number of
        // headers.
        voortgang();
    }
}
