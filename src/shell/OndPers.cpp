/*
 * Edits the staff records in PERSONL and keeps the access rights in step with the log-in name. On
 * entry to the changing state, stateEntered() copies the record's Login and Nummer, and the later
 * checks compare against these copies. mayPost() and mayDelete() check and ask without touching
 * the rights, while beforePost() and beforeDelete() move or clear them in the database. A typed
 * password reaches the record only as a hash, set in mayPost().
 */
#include "shell/OndPers.h"

#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PasswordEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Passwords.h"
#include "shell/Toegang.h"
#include "shell/ZknPers.h"
#include "shell/ZomDatM.h"

#include <QLineEdit>
#include <QPushButton>

// Dereferences the shared data module, so that module and its database must exist before this form
// is made.
TOnderhoudPersoneelForm::TOnderhoudPersoneelForm()
    : TOnderhoudPersoneelForm(*RovenaDataModule->RovenaDataBase)
{
}

TOnderhoudPersoneelForm::TOnderhoudPersoneelForm(Database &database)
    : PersoneelTable(new Table(database, QStringLiteral("PERSONL"), this)), m_database(&database)
{
    present("OnderhoudPersoneelForm", QStringLiteral("Personeel"), 26);
    FormRows rows(GegevensPanel, &binder());
    // A field without a label of its own (house number, postcode) goes beside the one before it.
    NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), QStringLiteral("Naam"), QStringLiteral("Naam"), 3);
    StraatDBEdit =
        rows.field(FormRows::text("StraatDBEdit"), QStringLiteral("Straat"), QStringLiteral("Straat"), 3);
    HsnrDBEdit = rows.beside().field(FormRows::text("HsnrDBEdit"), {}, QStringLiteral("Hsnr"), 1);
    PlaatsDBEdit =
        rows.field(FormRows::text("PlaatsDBEdit"), QStringLiteral("Plaats"), QStringLiteral("Plaats"), 3);
    PcDBEdit = rows.beside().field(FormRows::text("PcDBEdit"), {}, QStringLiteral("Pc"), 1);
    TelefoonDBEdit =
        rows.field(FormRows::text("TelefoonDBEdit"), QStringLiteral("Telefoon"), QStringLiteral("Telefoon"), 3);
    IndienstDBEdit = rows.field(FormRows::date("IndienstDBEdit"), QStringLiteral("In dienstdatum"),
                                QStringLiteral("Indienst"), 3);
    TariefDBEdit =
        rows.field(FormRows::amount("TariefDBEdit"), QStringLiteral("Uurtarief"), QStringLiteral("Tarief"), 3);
    SOFINummerDBEdit = rows.field(FormRows::text("SOFINummerDBEdit"), QStringLiteral("Sofinummer"),
                                  QStringLiteral("SOFINummer"), 3);
    GeboorteDatumDBEdit = rows.field(FormRows::date("GeboorteDatumDBEdit"), QStringLiteral("Geb. datum"),
                                     QStringLiteral("GeboorteDatum"), 3);
    OpmerkingDBEdit =
        rows.field(FormRows::text("OpmerkingDBEdit"), QStringLiteral("Opmerking"), QStringLiteral("Opmerking"), 3);
    LoginDBEdit = rows.field(FormRows::text("LoginDBEdit"), QStringLiteral("Login-naam"), QStringLiteral("Login"), 3);
    PaswoordEdit = FormWidgets::named(new PasswordEdit, "PaswoordEdit");
    PaswoordEdit->setMaxLength(10); // the log-in takes at most 10 characters
    rows.row(QStringLiteral("Password"), PaswoordEdit);
    ToegangBitBtn = FormWidgets::button("ToegangBitBtn", QStringLiteral("&Toegang"));
    rows.row(QString(), ToegangBitBtn);
    connect(ToegangBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudPersoneelForm::ToegangBitBtnClick));

    Settings settings;
    settings.nameEdit = NaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is nog geen personeel ingevoerd");
    setUp(*PersoneelTable, settings);
    // Off until stateEntered() reports an editing state that was reached through a change.
    ToegangBitBtn->setEnabled(false);
}

std::optional<QString> TOnderhoudPersoneelForm::lookUpKey()
{
    auto lookUp = ModalForms::create<TZoekenPersoneelForm>(*m_database);
    ModalForms::show(lookUp.get());
    // The search form is read after it has closed, which works because lookUp still owns it.
    // Closing it without a choice gives no key at all, not an empty one.
    if (!lookUp->Geselecteerd)
        return std::nullopt;
    return QString::number(lookUp->GekozenNummer);
}

void TOnderhoudPersoneelForm::stateEntered(State state, bool viaChange)
{
    // Both conditions count: the button stays off while browsing, and also in an editing state
    // entered without viaChange.
    ToegangBitBtn->setEnabled(state != State::Browsing && viaChange);
    PaswoordEdit->wipe();
    // Reset on every entry, so that the log-in and number of an earlier record cannot be compared
    // with the next one; only Changing fills them again.
    m_savedLogin.clear();
    m_savedNummer = 0;
    if (state == State::Changing) {
        m_savedLogin = PersoneelTable->field("Login").asString();
        m_savedNummer = PersoneelTable->field("Nummer").asLargeInt();
    }
}

bool TOnderhoudPersoneelForm::mayPost()
{
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    if (!login.isEmpty()) {
        // The rows are compared here and not in the query, so that outer spaces and letter case do
        // not count: with "jan" typed, a row holding "JAN " is a duplicate. An empty log-in skips
        // the test, so several staff members may go without one.
        const auto others =
            m_database->select(QStringLiteral("SELECT \"Nummer\", \"Login\" FROM \"PERSONL\""));
        for (const SqlRow &row : others) {
            // While record 7 is being changed, row 7 is its own stored copy and is passed over. In
            // any other state no row counts as the record itself.
            const bool self = state() == State::Changing && row.value(0).toLongLong() == m_savedNummer;
            if (!self && row.value(1).toString().trimmed().compare(login, Qt::CaseInsensitive) == 0) {
                Prompts::error(QStringLiteral("De login-naam %1 is al in gebruik bij een andere medewerker.")
                                   .arg(login));
                LoginDBEdit->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    // An emptied log-in takes its rights along.
    if (loginEmptied() && !mayDropRightsOf(m_savedLogin)) {
        LoginDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Taken after the other checks, so that a refusal above leaves the box untouched. An empty box
    // leaves the stored password as it is.
    QString typed = PaswoordEdit->take();
    if (!typed.isEmpty()) {
        const QString hashed = Passwords::hash(typed);
        // An empty hash counts as a failure; stopping here keeps it from replacing the stored
        // password.
        if (hashed.isEmpty()) {
            Prompts::error(QStringLiteral("Het wachtwoord kon niet worden vastgelegd."));
            return false;
        }
        PersoneelTable->field("Paswoord").setValue(hashed);
    }
    return true;
}

// Works from the copy made in stateEntered(), because the table field already holds the new name.
// Changing "jan" to "piet" moves the rights, and clearing "jan" replaces them with an empty set. A
// record that had no log-in before has nothing to move.
bool TOnderhoudPersoneelForm::beforePost()
{
    // The rights belong to the log-in: they follow a new one and go with an emptied one.
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    if (state() == State::Changing && !m_savedLogin.isEmpty() && m_savedLogin != login) {
        if (login.isEmpty())
            AccessRights::replaceRights(*m_database, m_savedLogin, {});
        else
            AccessRights::moveRights(*m_database, m_savedLogin, login);
    }
    return true;
}

bool TOnderhoudPersoneelForm::mayDelete()
{
    // Read from the record itself, since m_savedLogin is filled only while changing.
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    return login.isEmpty() || mayDropRightsOf(login);
}

bool TOnderhoudPersoneelForm::beforeDelete()
{
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    if (!login.isEmpty())
        AccessRights::replaceRights(*m_database, login, {});
    return true;
}

// True only when a log-in was stored and is now blank; a text of spaces counts as blank on both
// sides.
bool TOnderhoudPersoneelForm::loginEmptied() const
{
    return state() == State::Changing && !m_savedLogin.trimmed().isEmpty() &&
           PersoneelTable->field("Login").asString().trimmed().isEmpty();
}

bool TOnderhoudPersoneelForm::mayDropRightsOf(const QString &login)
{
    // The user cannot overrule this first test. Only when it passes, and onlyRightsLeft() holds,
    // is a confirmation asked for; otherwise the rights may go without a question.
    if (!AccessRights::staffRightHolderRemains(*m_database, login, {})) {
        Prompts::error(AccessRights::noHolderMessage());
        return false;
    }
    return !AccessRights::onlyRightsLeft(*m_database, login) || AccessRights::confirmNoRightsLeft();
}

void TOnderhoudPersoneelForm::afterCancel()
{
    PaswoordEdit->wipe();
}

void TOnderhoudPersoneelForm::ToegangBitBtnClick()
{
    // Rights hang on the stored log-in, so a name just typed does not count until it is saved and
    // the record is opened for change again.
    if (state() != State::Changing || m_savedLogin.isEmpty()) {
        Prompts::information(QStringLiteral("Toegangsrechten kunnen alleen worden gegeven aan een opgeslagen "
                                            "medewerker met een login-naam."));
        return;
    }
    auto rights = ModalForms::create<TToegangsrechtenForm>(*m_database);
    rights->ToegangLogin = m_savedLogin;
    rights->ToegangNaam = NaamDBEdit->text();
    ModalForms::show(rights.get());
}
