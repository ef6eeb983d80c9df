/*
 * Builds the maintenance window for card layouts, in a service or a warranty form, and completes a
 * row before it is saved. The kind given to the constructor decides which input rows are made and
 * which numbers the table shows; in the warranty window the arrays of turn boxes and prices stay
 * null, so code shared by both kinds must test for that. The inputs are tied to fields of
 * ServiceTable by name, and mayPost() checks the number and then fills the fields that were left
 * open.
 */
#include "sales/CardLayoutForm.h"

#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/Prompts.h"
#include "sales/CardLayouts.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QLabel>

namespace
{
const QString Ja = QStringLiteral("J");
const QString Nee = QStringLiteral("N");

// Used with n from 2 to 5: the table has no Maanden1, as the delivery turn has no months.
QString months(int n)
{
    return QStringLiteral("Maanden%1").arg(n);
}
QString prys(int n)
{
    return QStringLiteral("Prys%1").arg(n);
}
QString beurt(int n)
{
    return QStringLiteral("Beurt%1").arg(n);
}
} // namespace

CardLayoutForm::CardLayoutForm(Kind kind, const char *objectName, const QString &caption, int helpTopic)
    : ServiceTable(RovenaDataModule->ServiceTable(this)), m_kind(kind)
{
    present(objectName, caption, helpTopic);
    NummerLabel->setText(QStringLiteral("Layoutnummer"));

    FormRows rows(GegevensPanel, &binder());
    NaamEdit = rows.field(FormRows::text("NaamEdit"), QStringLiteral("Naam"), QStringLiteral("Naam"));
    KoptekstEdit = rows.field(FormRows::text("KoptekstEdit"), QStringLiteral("Koptekst"), QStringLiteral("Kop"));
    VoettekstEdit = rows.field(FormRows::text("VoettekstEdit"), QStringLiteral("Voettekst"), QStringLiteral("Voet"));
    BedrijfsgegevensCheckBox =
        rows.span().field(new QCheckBox(QStringLiteral("Bedrijfsgegevens afdrukken")), QString(),
                          QStringLiteral("NAW"), Ja, Nee);
    BedrijfsgegevensCheckBox->setObjectName(QStringLiteral("BedrijfsgegevensCheckBox"));
    if (kind == Kind::Service)
        addServiceRows(rows);
    else
        addWarrantyRows(rows);

    Settings settings;
    settings.nameEdit = NaamEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is geen Layout ingevoerd");
    settings.zoekenButton = false;
    settings.navigatorName = QStringLiteral("ServiceDBNavigator");
    // The same limits as in mayPost(): the service window shows numbers up to 49, the warranty
    // window from 50. A row saved past its limit would drop out of this window's own list.
    ServiceTable->addFilter(QStringLiteral("Nummer"),
                            kind == Kind::Service ? Table::FilterOp::Less : Table::FilterOp::GreaterOrEqual,
                            CardLayouts::FirstWarrantyNumber);
    setUp(*ServiceTable, settings);
    ServiceTable->refresh();
}

CardLayoutForm::~CardLayoutForm() = default;

void CardLayoutForm::addServiceRows(FormRows &rows)
{
    const QStringList turns{QStringLiteral("&Afleveringsbeurt"), QStringLiteral("&1e Servicebeurt"),
                            QStringLiteral("&2e Servicebeurt"), QStringLiteral("&3e Servicebeurt"),
                            QStringLiteral("&4e Servicebeurt")};
    const QStringList boxNames{QStringLiteral("AfleveringsbeurtCheckBox"), QStringLiteral("Servicebeurt1CheckBox"),
                               QStringLiteral("Servicebeurt2CheckBox"), QStringLiteral("Servicebeurt3CheckBox"),
                               QStringLiteral("Servicebeurt4CheckBox")};
    // The arrays count from 0 and the months start at turn 2, so n = 3 gives BeurtCheckBoxes[2],
    // AantalEdits[1] and PrysEdits[2], on the fields Beurt3, Maanden3 and Prys3.
    for (int n = 1; n <= 5; ++n) {
        auto *box = new QCheckBox(turns[n - 1]);
        box->setObjectName(boxNames[n - 1]);
        BeurtCheckBoxes[n - 1] = rows.field(box, QString(), beurt(n), Ja, Nee);
        if (n > 1) {
            // Kept in a variable because constData() points into it; the bytes must still exist
            // when the edit is made.
            const QByteArray name = QStringLiteral("Aantal%1Edit").arg(n).toLatin1();
            AantalEdits[n - 2] = rows.beside().field(FormRows::digits(name.constData()), QString(), months(n));
            rows.beside().row(QString(), new QLabel(QStringLiteral("maanden na aankoop")));
        }
        const QByteArray name = QStringLiteral("Prys%1Edit").arg(n).toLatin1();
        PrysEdits[n - 1] = rows.beside().field(FormRows::amount(name.constData()), QString(), prys(n));
        rows.beside().row(QString(), new QLabel(QStringLiteral("€")));
    }
}

void CardLayoutForm::addWarrantyRows(FormRows &rows)
{
    const QStringList terms{QStringLiteral("Garantietermijn onderdelen"), QStringLiteral("Garantietermijn frame"),
                            QStringLiteral("Garantietermijn vork"), QStringLiteral("Garantietermijn verende vork")};
    // The warranty terms use the same month fields as the service turns: Maanden2 is the term for
    // parts, Maanden3 for the frame, Maanden4 for the fork and Maanden5 for the suspension fork.
    // What such a field means therefore depends on the layout number.
    for (int n = 2; n <= 5; ++n) {
        // Whole months only, the fourth term too: a point could never be stored as a number.
        const QByteArray name = QStringLiteral("Aantal%1Edit").arg(n).toLatin1();
        AantalEdits[n - 2] = rows.field(FormRows::digits(name.constData()), terms[n - 2], months(n));
        rows.beside().row(QString(), new QLabel(QStringLiteral("maanden")));
    }
}

QList<QCheckBox *> CardLayoutForm::checkBoxes() const
{
    QList<QCheckBox *> boxes{BedrijfsgegevensCheckBox};
    // Skips the empty places of the warranty window, which leaves one box there against six in the
    // service window.
    for (QCheckBox *box : BeurtCheckBoxes)
        if (box)
            boxes << box;
    return boxes;
}

void CardLayoutForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(viaChange);
    // Only a new layout starts with its boxes ticked; on entering another state this method leaves
    // them alone.
    if (state == State::Inserting)
        for (QCheckBox *box : checkBoxes())
            box->setChecked(true);
}

// Refuses the save by returning false, after a message and with the focus back on the number. The
// number is checked before any field is changed, so a refused row stays as it was typed.
bool CardLayoutForm::mayPost()
{
    const int nummer = ServiceTable->field(QStringLiteral("Nummer")).asInteger();
    const bool warranty = m_kind == Kind::Warranty;
    // In the service window 49 passes and 50 is refused; the warranty check below is the mirror
    // image.
    if (!warranty && nummer >= CardLayouts::FirstWarrantyNumber) {
        Prompts::information(QStringLiteral("nummer moet kleiner als 50 zijn !"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (warranty && nummer < CardLayouts::FirstWarrantyNumber) {
        Prompts::information(QStringLiteral("nummer moet groter dan 49 zijn !"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A service turn without months is a turn with no due date; a warranty term left empty stays
    // empty, so the card prints no term at all rather than 0.
    if (!warranty)
        for (int n = 2; n <= 5; ++n)
            if (ServiceTable->field(months(n)).isNull())
                ServiceTable->field(months(n)).setValue(0);
    // Every flag as the boxes show it, also where the stored value was neither "J" nor "N".
    ServiceTable->field(QStringLiteral("NAW")).setValue(BedrijfsgegevensCheckBox->isChecked() ? Ja : Nee);
    for (int n = 1; n <= 5; ++n) {
        QCheckBox *box = BeurtCheckBoxes[n - 1];
        // Without turn boxes, as in the warranty window, all five flags are stored as "N".
        ServiceTable->field(beurt(n)).setValue(box && box->isChecked() ? Ja : Nee);
        // A warranty layout gets 0 for all five prices, even over a value already stored. In a
        // service layout only an empty price becomes 0, so 29,95 stays as it is.
        Field price = ServiceTable->field(prys(n));
        if (warranty || price.isNull())
            price.setValue(0.0);
    }
    return true;
}
