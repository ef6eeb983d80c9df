/*
 * Asks for a customer number range, a postcode range and a sort order, and turns the answers into
 * the customer list report. createReport calls selection, which reads the edits and radio buttons
 * into a CustomerListSelection, with numberBound parsing the two number bounds. A number bound
 * that does not parse ends that path: the user gets a message and no report is made. The report
 * reads through the shared data module's connection, so RovenaDataModule must exist by the time
 * createReport runs.
 */
#include "masterdata/OvKlant.h"

#include "platform/db/Database.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace
{

constexpr int HelpTopic = 39;

QLineEdit *numberEdit(const char *name)
{
    auto *edit = FormWidgets::named(new QLineEdit, name);
    // Digits and the point that groups thousands.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    return edit;
}

QLineEdit *postcodeEdit(const char *name)
{
    auto *edit = FormWidgets::named(new QLineEdit, name);
    edit->setMaxLength(6);
    FormWidgets::keepUpperCase(edit);
    return edit;
}

// A customer number as typed: digits, perhaps grouped by thousands with a point ("12.500").
// Nothing for an empty bound; false in ok for anything else.
std::optional<qlonglong> numberBound(const QString &typed, bool &ok)
{
    // Plain digits, or one to three digits followed by groups of exactly three: "12500" and
    // "12.500" match, "12.50" and "1250.000" do not. The validator on the edit lets all four
    // through, so the grouping is checked here.
    static const QRegularExpression whole(QStringLiteral("^(\\d+|\\d{1,3}(\\.\\d{3})+)$"));
    const QString text = typed.trimmed();
    ok = true;
    if (text.isEmpty())
        return std::nullopt;
    if (whole.match(text).hasMatch()) {
        // The points go before the conversion, so "12.500" becomes 12500. Digits too large for 64
        // bits make toLongLong clear ok, and the code then falls through to the failure return.
        const qlonglong value = QString(text).remove(QLatin1Char('.')).toLongLong(&ok);
        if (ok)
            return value;
    }
    ok = false;
    return std::nullopt;
}

} // namespace

TKlantenOverzichtForm::TKlantenOverzichtForm()
{
    using FormWidgets::named;
    setObjectName(QStringLiteral("KlantenOverzichtForm"));
    setWindowTitle(QStringLiteral("Overzicht klanten"));
    setHelpContext(this, HelpTopic);
    useUitvoerComboBox();

    KlantVanEdit = numberEdit("KlantVanEdit");
    KlantTotEdit = numberEdit("KlantTotEdit");
    PostcodeVanEdit = postcodeEdit("PostcodeVanEdit");
    PostcodeTotEdit = postcodeEdit("PostcodeTotEdit");
    auto *bounds = new QFormLayout;
    bounds->addRow(QStringLiteral("Klantnummer"),
                   FormWidgets::pair(FormWidgets::pair(new QLabel(QStringLiteral("vanaf")), KlantVanEdit),
                                     QStringLiteral("t/m"), KlantTotEdit));
    bounds->addRow(QStringLiteral("Postcode"), FormWidgets::pair(PostcodeVanEdit, QStringLiteral("t/m"), PostcodeTotEdit));
    SelectionLayout->addLayout(bounds);

    VolgordeRadioGroup = named(new QGroupBox(QStringLiteral("Volgorde")), "VolgordeRadioGroup");
    NummerRadioButton = named(new QRadioButton(QStringLiteral("nummer")), "NummerRadioButton");
    NaamRadioButton = named(new QRadioButton(QStringLiteral("naam")), "NaamRadioButton");
    PostcodeRadioButton = named(new QRadioButton(QStringLiteral("postcode")), "PostcodeRadioButton");
    NummerRadioButton->setChecked(true);
    // The layout makes the group box the parent of the three buttons, and Qt lets radio buttons
    // with one parent exclude each other. NummerRadioButton is already checked, so an order is
    // chosen from the start.
    auto *order = new QHBoxLayout(VolgordeRadioGroup);
    for (QRadioButton *b : {NummerRadioButton, NaamRadioButton, PostcodeRadioButton})
        order->addWidget(b);
    SelectionLayout->addWidget(VolgordeRadioGroup);

    SluitenBitBtn = FormWidgets::button("SluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    // Takes the last item of the dialog's layout to be the row of buttons. When that item is not a
    // QHBoxLayout the cast gives null and the button is added to no layout.
    if (auto *buttons = qobject_cast<QHBoxLayout *>(layout()->itemAt(layout()->count() - 1)->layout()))
        buttons->addWidget(SluitenBitBtn);
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<CustomerListSelection> TKlantenOverzichtForm::selection()
{
    CustomerListSelection s;
    // The lower bound is checked first and the first failure returns, so the user gets one message
    // at a time, with the focus on the edit it is about.
    for (QLineEdit *edit : {KlantVanEdit, KlantTotEdit}) {
        bool ok = false;
        const std::optional<qlonglong> bound = numberBound(edit->text(), ok);
        if (!ok) {
            Prompts::information(QStringLiteral("\"%1\" is geen geldig klantnummer; vul een geheel getal in.")
                                     .arg(edit->text().trimmed()));
            edit->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        (edit == KlantVanEdit ? s.numberFrom : s.numberTo) = bound;
    }
    s.postcodeFrom = PostcodeVanEdit->text().trimmed();
    s.postcodeTo = PostcodeTotEdit->text().trimmed();
    // With the number button checked neither branch runs, and s.order keeps the value a new
    // CustomerListSelection starts with.
    if (NaamRadioButton->isChecked())
        s.order = CustomerListSelection::Order::Name;
    else if (PostcodeRadioButton->isChecked())
        s.order = CustomerListSelection::Order::Postcode;
    return s;
}

std::unique_ptr<Report> TKlantenOverzichtForm::createReport()
{
    // An empty result becomes a null report; selection has already told the user why, so no second
    // message is given here.
    const std::optional<CustomerListSelection> chosen = selection();
    if (!chosen)
        return nullptr;
    return std::make_unique<TKlantenOverzichtQuickReport>(*RovenaDataModule->RovenaDataBase, *chosen);
}
