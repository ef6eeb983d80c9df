/*
 * Describes the theft-insurance tables to the program, ties the insurance forms to the menu and to
 * the end of a sale, and fills the demo data. declare() runs first: the field and key definitions
 * it registers are the ones the deletes and the demo inserts rely on. At the end of a sale the
 * insurance step gets the sale's context, looks at the current row of its TempTabel and opens
 * either the online application or the local policy form. The detail tables carry the insurer's
 * number at the front of their key, and deleteRows uses that same column to clear one insurer's
 * rows.
 */
#include "insurance/InsuranceModule.h"

#include "insurance/AanmVerz.h"
#include "insurance/OndVerz.h"
#include "insurance/WebservicesAanvraagForm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/ui/ModalForms.h"
#include "sales/AfterSale.h"
#include "shell/Menu.h"
#include "shell/MenuForms.h"

#include <tuple>

namespace
{

// The names and key columns here must agree with InsurerTables::Detail, because deleteRows builds
// its SQL from those constants. Only the two risk tables take their name from them; DEKKING and
// PREMIE are spelled out again.
void declareTables()
{
    TableDef verzeker;
    verzeker.name = QStringLiteral("VERZEKER");
    verzeker.fields = {FieldDef::shortInt("Nummer"),        FieldDef::text("Naam", 25),
                       FieldDef::text("Straat", 25),        FieldDef::text("Hsnr", 10),
                       FieldDef::text("Postcode", 6),       FieldDef::text("Plaats", 25),
                       FieldDef::text("Telefoon", 15),      FieldDef::text("Fax", 15),
                       FieldDef::text("Relatienummer", 10), FieldDef::number("CertKosten", "0.00"),
                       FieldDef::text("CertOmschr", 25),    FieldDef::shortInt("Tabel")};
    verzeker.primaryKey = {QStringLiteral("Nummer")};
    // The look-up narrows on the beginning of the name, ignoring case.
    verzeker.indexes = {IndexDef{QStringLiteral("Verzeker_Naam"), {QStringLiteral("Naam")}, true, false}};
    TableDefs::add(verzeker);

    // The widths of the codes are the ones the policy file gives them.
    TableDef dekking;
    // The key is insurer plus coverage name, so one insurer cannot have the same name twice while
    // two insurers can share it. Tabel gives the premium table of the coverage, the number PREMIE
    // holds in TabelNr.
    dekking.name = QStringLiteral("DEKKING");
    dekking.fields = {FieldDef::integer("VerzekeraarNr"), FieldDef::text("Dekking", 25),
                      FieldDef::integer("Tabel"), FieldDef::text("DekkingsCode", 5),
                      FieldDef::text("TariefCode", 5)};
    dekking.primaryKey = {QStringLiteral("VerzekeraarNr"), QStringLiteral("Dekking")};
    TableDefs::add(dekking);

    // The premium bands: per insurer and premium table, rows in ascending upper bound of the
    // insured value.
    TableDef premie;
    premie.name = QStringLiteral("PREMIE");
    premie.fields = {FieldDef::integer("Verzekeraar"),     FieldDef::integer("TabelNr"),
                     FieldDef::number("Waarde", "0.00"),   FieldDef::number("PremieR1", "0.00"),
                     FieldDef::number("PremieR2", "0.00"), FieldDef::number("PremieR3", "0.00")};
    // Waarde closes the key, so key order within one insurer and table is the order of the bands,
    // and two bands with the same bound cannot exist.
    premie.primaryKey = {QStringLiteral("Verzekeraar"), QStringLiteral("TabelNr"), QStringLiteral("Waarde")};
    TableDefs::add(premie);

    // The postcode ranges of risk regions 1 and 2.
    for (const char *name : {InsurerTables::Risico1.table, InsurerTables::Risico2.table}) {
        TableDef risico;
        risico.name = QString::fromLatin1(name);
        risico.fields = {FieldDef::integer("Verzekeraar"), FieldDef::integer("VanPostcode"),
                         FieldDef::integer("TotPostcode")};
        // TotPostcode is outside the key: the key refuses a second range with the same start, but
        // not two ranges that overlap.
        risico.primaryKey = {QStringLiteral("Verzekeraar"), QStringLiteral("VanPostcode")};
        TableDefs::add(risico);
    }
}

} // namespace

void InsuranceModule::declare()
{
    declareTables();
    registerMenuForm<TOnderhoudVerzekeraarsForm>(QStringLiteral("Verzekeraargegevens1"));
    // The policy of each insured two-wheeler of a finished sale. The sale only comes here for a line
    // without a policy; the check is made again, so that a policy is never made twice for a line.
    AfterSale::setHandler(AfterSale::Step::Insurance, [](AfterSale::Context &context) {
        Table &row = context.TempTabel;
        // A policy number of nothing but spaces counts as none, so such a line still goes on to a
        // form.
        if (row.isActive() && !row.isEmpty() &&
            !row.field(QStringLiteral("Polisnummer")).asString().trimmed().isEmpty())
            return;
        // Without a main menu this is false and the local policy form is used.
        const bool dealerEdition = Hoofdmenu && Hoofdmenu->VerzekeraarsEditie;
        // The insurer's edition applies online: the application number becomes the line's policy number.
        if (dealerEdition) {
            auto wizard = ModalForms::create<TWebservicesAanvraagForm>(context.form, context.TempTabel, true);
            // Set before the wizard is shown, since the handler returns as soon as it closes.
            wizard->Overnemen = false;
            ModalForms::show(wizard.get());
            return;
        }
        auto form = ModalForms::create<TAanmakenVerzekeringForm>(context.form, context.TempTabel,
                                                                 context.proposedPolicyNumber, dealerEdition);
        ModalForms::show(form.get());
    });
}

// Table and column names cannot be bound as parameters, so they are quoted into the text; the
// insurer's number is bound. It neither starts nor commits a transaction, so several calls can be
// undone together by the caller.
void InsurerTables::deleteRows(Database &db, const Detail &detail, int insurer)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                .arg(Database::quoteIdentifier(QString::fromLatin1(detail.table)),
                     Database::quoteIdentifier(QString::fromLatin1(detail.insurerField))),
            {insurer});
}

// Plain inserts with fixed insurer numbers 1 and 2: the tables must exist and hold none of these
// keys, or the primary key refuses the row.
void fillInsuranceDemo(Database &db)
{
    db.exec(QStringLiteral(
                "INSERT INTO \"VERZEKER\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Postcode\", "
                "\"Plaats\", \"Telefoon\", \"Fax\", \"Relatienummer\", \"CertKosten\", \"CertOmschr\", "
                "\"Tabel\") VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {QStringLiteral("Tweewieler Assuradeuren"), QStringLiteral("Beursplein"), QStringLiteral("5"),
             QStringLiteral("3011AA"), QStringLiteral("Rotterdam"), QStringLiteral("010-4567890"),
             QStringLiteral("010-4567891"), QStringLiteral("D-20417"), 7.5,
             QStringLiteral("Certificaatkosten")});
    // The insurer whose premiums and applications go through its web service keeps no tables here.
    db.exec(
        QStringLiteral("INSERT INTO \"VERZEKER\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Postcode\", "
                       "\"Plaats\", \"Telefoon\", \"Relatienummer\", \"CertKosten\", \"Tabel\") "
                       "VALUES (2, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
        {QStringLiteral("KOVA Verzekeringen"), QStringLiteral("Stationsweg"), QStringLiteral("18"),
         QStringLiteral("8011CZ"), QStringLiteral("Zwolle"), QStringLiteral("038-4211000"),
         QStringLiteral("31000")});
    const std::initializer_list<std::tuple<const char *, int, const char *, const char *>> coverages{
        {"Diefstal", 1, "10", "DF01"}, {"Diefstal en schade", 2, "20", "DS01"}};
    for (const auto &[name, table, code, tariff] : coverages)
        db.exec(QStringLiteral("INSERT INTO \"DEKKING\" (\"VerzekeraarNr\", \"Dekking\", \"Tabel\", "
                               "\"DekkingsCode\", \"TariefCode\") VALUES (1, ?, ?, ?, ?)"),
                {QString::fromLatin1(name), table, QString::fromLatin1(code), QString::fromLatin1(tariff)});
    // The big cities are region 1, their surroundings region 2, every other postcode region 3.
    for (const auto &[from, to] : {std::pair{1000, 1109}, std::pair{3000, 3099}})
        db.exec(QStringLiteral("INSERT INTO \"RISICO\" (\"Verzekeraar\", \"VanPostcode\", \"TotPostcode\") "
                               "VALUES (1, ?, ?)"),
                {from, to});
    // These ranges join up with region 1 without overlapping: 1109 is still region 1 and 1110 is
    // region 2, 3099 is region 1 and 3100 is region 2. Postcode 3586 is in neither table and so
    // counts as region 3.
    for (const auto &[from, to] : {std::pair{1110, 1399}, std::pair{3100, 3299}, std::pair{3500, 3585}})
        db.exec(QStringLiteral("INSERT INTO \"Risico2\" (\"Verzekeraar\", \"VanPostcode\", \"TotPostcode\") "
                               "VALUES (1, ?, ?)"),
                {from, to});
    // Each row is premium table, upper bound and the premiums for regions 1, 2 and 3. An insured
    // value of 750 in table 1 is past the bound 500 and falls in the band up to 1000: 80, 62.5 or
    // 45. Above 1500 there is no band.
    const std::initializer_list<std::tuple<int, double, double, double, double>> bands{
        {1, 500, 45, 35, 25},   {1, 1000, 80, 62.5, 45},  {1, 1500, 115, 90, 65},
        {2, 500, 65, 50, 37.5}, {2, 1000, 115, 90, 67.5}, {2, 1500, 165, 130, 97.5}};
    for (const auto &[table, value, r1, r2, r3] : bands)
        db.exec(
            QStringLiteral("INSERT INTO \"PREMIE\" (\"Verzekeraar\", \"TabelNr\", \"Waarde\", \"PremieR1\", "
                           "\"PremieR2\", \"PremieR3\") VALUES (1, ?, ?, ?, ?, ?)"),
            {table, value, r1, r2, r3});
}
