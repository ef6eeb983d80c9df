#include "shell/OndPers.h"

#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "shell/HelpService.h"
#include "shell/Passwords.h"
#include "shell/Toegang.h"
#include "shell/ZknPers.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TOnderhoudPersoneelForm::TOnderhoudPersoneelForm()
    : TOnderhoudPersoneelForm(*RovenaDataModule->RovenaDataBase)
{
}

TOnderhoudPersoneelForm::TOnderhoudPersoneelForm(Database &database)
    : PersoneelTable(new Table(database, QStringLiteral("PERSONL"), this)), database_(&database)
{
    setWindowTitle(QStringLiteral("Personeel"));
    setHelpContext(this, 26);
    auto *panel = new QFormLayout(GegevensPanel);
    // A field without a label of its own (house number, postcode) goes beside the one before it.
    QHBoxLayout *row = nullptr;
    const auto line = [&](QLineEdit *edit, const char *name, const char *label, const char *field) {
        edit->setParent(GegevensPanel);
        edit->setObjectName(QString::fromLatin1(name));
        if (*label || !row) {
            row = new QHBoxLayout;
            row->addWidget(edit, 3);
            panel->addRow(QString::fromUtf8(label), row);
        } else {
            row->addWidget(edit, 1);
        }
        binder().bind(edit, QString::fromLatin1(field));
        return edit;
    };
    // The binder exists only after setUp; the fields are bound there, through this list.
    struct Bound {
        QLineEdit *edit;
        const char *name, *label, *field;
    };
    NaamDBEdit = new QLineEdit;
    StraatDBEdit = new QLineEdit;
    HsnrDBEdit = new QLineEdit;
    PcDBEdit = new QLineEdit;
    PlaatsDBEdit = new QLineEdit;
    TelefoonDBEdit = new QLineEdit;
    IndienstDBEdit = new DateEdit;
    TariefDBEdit = new AmountEdit;
    SOFINummerDBEdit = new QLineEdit;
    GeboorteDatumDBEdit = new DateEdit;
    OpmerkingDBEdit = new QLineEdit;
    LoginDBEdit = new QLineEdit;
    const Bound fields[] = {{NaamDBEdit, "NaamDBEdit", "Naam", "Naam"},
                            {StraatDBEdit, "StraatDBEdit", "Straat", "Straat"},
                            {HsnrDBEdit, "HsnrDBEdit", "", "Hsnr"},
                            {PlaatsDBEdit, "PlaatsDBEdit", "Plaats", "Plaats"},
                            {PcDBEdit, "PcDBEdit", "", "Pc"},
                            {TelefoonDBEdit, "TelefoonDBEdit", "Telefoon", "Telefoon"},
                            {IndienstDBEdit, "IndienstDBEdit", "In dienstdatum", "Indienst"},
                            {TariefDBEdit, "TariefDBEdit", "Uurtarief", "Tarief"},
                            {SOFINummerDBEdit, "SOFINummerDBEdit", "Sofinummer", "SOFINummer"},
                            {GeboorteDatumDBEdit, "GeboorteDatumDBEdit", "Geb. datum", "GeboorteDatum"},
                            {OpmerkingDBEdit, "OpmerkingDBEdit", "Opmerking", "Opmerking"},
                            {LoginDBEdit, "LoginDBEdit", "Login-naam", "Login"}};
    PaswoordEdit = new QLineEdit(GegevensPanel);
    PaswoordEdit->setObjectName(QStringLiteral("PaswoordEdit"));
    PaswoordEdit->setEchoMode(QLineEdit::Password);
    PaswoordEdit->setMaxLength(10); // the log-in takes at most 10 characters
    ToegangBitBtn = new QPushButton(QStringLiteral("&Toegang"), GegevensPanel);
    ToegangBitBtn->setObjectName(QStringLiteral("ToegangBitBtn"));
    ToegangBitBtn->setAutoDefault(false);
    connect(ToegangBitBtn, &QPushButton::clicked, this, &TOnderhoudPersoneelForm::ToegangBitBtnClick);

    Settings settings;
    settings.nameEdit = NaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is nog geen personeel ingevoerd");
    setUp(*PersoneelTable, settings);
    for (const Bound &f : fields)
        line(f.edit, f.name, f.label, f.field);
    panel->addRow(QStringLiteral("Password"), PaswoordEdit);
    auto *rightsRow = new QHBoxLayout;
    rightsRow->addWidget(ToegangBitBtn);
    rightsRow->addStretch();
    panel->addRow(QString(), rightsRow);
    ToegangBitBtn->setEnabled(false);
}

std::optional<QString> TOnderhoudPersoneelForm::lookUpKey()
{
    auto lookUp = ModalForms::create<TZoekenPersoneelForm>(*database_);
    ModalForms::show(lookUp.get());
    if (!lookUp->Geselecteerd)
        return std::nullopt;
    return QString::number(lookUp->GekozenNummer);
}

void TOnderhoudPersoneelForm::stateEntered(State state, bool viaChange)
{
    ToegangBitBtn->setEnabled(state != State::Browsing && viaChange);
    PaswoordEdit->clear();
    savedLogin_.clear();
    savedNummer_ = 0;
    if (state == State::Changing) {
        savedLogin_ = PersoneelTable->field("Login").asString();
        savedNummer_ = PersoneelTable->field("Nummer").asLargeInt();
    }
}

bool TOnderhoudPersoneelForm::mayPost()
{
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    if (!login.isEmpty()) {
        const auto others =
            database_->select(QStringLiteral("SELECT \"Nummer\", \"Login\" FROM \"PERSONL\""));
        for (const SqlRow &row : others) {
            const bool self = state() == State::Changing && row.value(0).toLongLong() == savedNummer_;
            if (!self && row.value(1).toString().trimmed().compare(login, Qt::CaseInsensitive) == 0) {
                Prompts::error(QStringLiteral("De login-naam %1 is al in gebruik bij een andere medewerker.")
                                   .arg(login));
                LoginDBEdit->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    // An emptied log-in takes its rights along.
    if (loginEmptied() && !mayDropRightsOf(savedLogin_)) {
        LoginDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    QString typed = Passwords::take(PaswoordEdit);
    if (!typed.isEmpty()) {
        const QString hashed = Passwords::hash(typed);
        if (hashed.isEmpty()) {
            Prompts::error(QStringLiteral("Het wachtwoord kon niet worden vastgelegd."));
            return false;
        }
        PersoneelTable->field("Paswoord").setValue(hashed);
    }
    return true;
}

bool TOnderhoudPersoneelForm::beforePost()
{
    // The rights belong to the log-in: they follow a new one and go with an emptied one.
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    if (state() == State::Changing && !savedLogin_.isEmpty() && savedLogin_ != login) {
        if (login.isEmpty())
            AccessRights::replaceRights(*database_, savedLogin_, {});
        else
            AccessRights::moveRights(*database_, savedLogin_, login);
    }
    return true;
}

bool TOnderhoudPersoneelForm::mayDelete()
{
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    return login.isEmpty() || mayDropRightsOf(login);
}

bool TOnderhoudPersoneelForm::beforeDelete()
{
    const QString login = PersoneelTable->field("Login").asString().trimmed();
    if (!login.isEmpty())
        AccessRights::replaceRights(*database_, login, {});
    return true;
}

bool TOnderhoudPersoneelForm::loginEmptied() const
{
    return state() == State::Changing && !savedLogin_.trimmed().isEmpty() &&
           PersoneelTable->field("Login").asString().trimmed().isEmpty();
}

bool TOnderhoudPersoneelForm::mayDropRightsOf(const QString &login)
{
    if (!AccessRights::staffRightHolderRemains(*database_, login, {})) {
        Prompts::error(AccessRights::noHolderMessage());
        return false;
    }
    return !AccessRights::onlyRightsLeft(*database_, login) || AccessRights::confirmNoRightsLeft();
}

void TOnderhoudPersoneelForm::afterCancel()
{
    PaswoordEdit->clear();
}

void TOnderhoudPersoneelForm::ToegangBitBtnClick()
{
    if (state() != State::Changing || savedLogin_.isEmpty()) {
        Prompts::information(QStringLiteral("Toegangsrechten kunnen alleen worden gegeven aan een opgeslagen "
                                            "medewerker met een login-naam."));
        return;
    }
    auto rights = ModalForms::create<TToegangsrechtenForm>(*database_);
    rights->ToegangLogin = savedLogin_;
    rights->ToegangNaam = NaamDBEdit->text();
    ModalForms::show(rights.get());
}
