/*
 * Gathers customer numbers by walking the customer table and turns them into the merge file of a
 * letter or into address labels. CustomerSelection checks the criteria once per walk, then judges
 * the row the table stands on; walk adds or removes the numbers that match. m_selection keeps the
 * numbers as sorted text, and both outputs look each customer up again by number. The walk, the
 * export and the labels share the cursor of KlantTable, so each positions it before reading
 * fields. After a change to m_selection, showSelection and enableExport must follow, or the list,
 * the counter and the export button fall out of step.
 */
#include "reports/afdbrv.h"

#include "masterdata/AddressLabel.h"
#include "platform/core/CsvWriter.h"
#include "platform/db/Table.h"
#include "platform/print/LabelService.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "reports/Letters.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

using namespace FormWidgets;

namespace
{

// The form's height is the only record of whether the list is unfolded: SelectedEditClick compares
// it with LargeHeight.
constexpr int SmallHeight = 288;
constexpr int LargeHeight = 433;
constexpr int SelectieColumns = 20;

// Nummer serves twice, as the choice in the combo box and as the column read from the table.
// Postcode is the choice alone; its column is Pc.
const QString Nummer = QStringLiteral("Nummer");
const QString Postcode = QStringLiteral("Postcode");

// KlantInSelectie for one walk: the field and the bounds are checked once, before the list
// changes. A field typed by hand is a customer field by its declared name; it never reaches SQL.
class CustomerSelection
{
public:
    // Nothing, with the reason in error, for a field the customers lack or a number bound that is
    // no whole number.
    static std::optional<CustomerSelection> make(const QString &field, const QString &van, const QString &tot,
                                                 const Table &customers, QString &error)
    {
        // The bounds are kept as typed for each kind; the number kind also parses them into the
        // two qint64 members.
        CustomerSelection selection;
        selection.m_van = van;
        selection.m_tot = tot;
        if (field == Nummer) {
            selection.m_kind = Kind::Number;
            auto whole = [&error](const QString &text, qint64 &bound) {
                bool ok = false;
                // Blanks around the number are allowed: " 12 " gives 12, while an empty bound or
                // "12a" fails and is quoted in the message as typed.
                bound = text.trimmed().toLongLong(&ok);
                if (!ok)
                    error = QStringLiteral("'%1' is geen geldig geheel getal.").arg(text);
                return ok;
            };
            // The first bad bound ends the check, so the message names one bound. A lower bound
            // above the upper one passes, and then no customer matches.
            if (!whole(van, selection.m_vanNummer) || !whole(tot, selection.m_totNummer))
                return std::nullopt;
            return selection;
        }
        if (field == Postcode) {
            selection.m_kind = Kind::Postcode;
            return selection;
        }
        // The field has to be in the declaration of KLANT and in the opened table as well; a
        // missing table declaration gives the same refusal as an unknown field.
        const TableDef *klant = TableDefs::find(QStringLiteral("KLANT"));
        const FieldDef *def = klant ? klant->field(field) : nullptr;
        if (!def || customers.findField(def->name) < 0) {
            error = QStringLiteral("Het veld %1 bestaat niet in het klantenbestand.").arg(field);
            return std::nullopt;
        }
        selection.m_kind = Kind::Text;
        // From here on the declared name is used, not the typed text.
        selection.m_field = def->name;
        return selection;
    }

    // Whether the customer the table stands on belongs to the selection.
    bool KlantInSelectie(Table &customer) const
    {
        switch (m_kind) {
        case Kind::Number: {
            // Compared as numbers, both bounds included, so 9 lies between 1 and 10, which it
            // would not as text.
            const qint64 nummer = customer.field(Nummer).asLargeInt();
            return nummer >= m_vanNummer && nummer <= m_totNummer;
        }
        case Kind::Postcode: {
            // Character by character, with case: "1234 AB" lies between "0000AA" and "9999ZZ",
            // "9999ab" after it.
            const QString pc = customer.field(QStringLiteral("Pc")).asString();
            // An empty postcode sorts before "0000AA", so the default bounds leave a customer
            // without one out.
            return QString::compare(pc, m_van, Qt::CaseSensitive) >= 0 &&
                   QString::compare(pc, m_tot, Qt::CaseSensitive) <= 0;
        }
        case Kind::Text: {
            const QString value = customer.field(m_field).asString();
            // Each bound is compared with as many leading characters of the value as it has
            // itself, without regard to case. From "b" to "d" takes "Dijk", since its first letter
            // "D" is not beyond "D"; "1" to "1" takes both "1" and "12". An empty bound compares
            // empty with empty and so limits nothing.
            return value.left(m_van.size()).toUpper() >= m_van.toUpper() &&
                   value.left(m_tot.size()).toUpper() <= m_tot.toUpper();
        }
        }
        // Each Kind returns inside the switch; this gives the function a value on the path after
        // it.
        return false;
    }

private:
    enum class Kind { Number, Postcode, Text };
    Kind m_kind = Kind::Number;
    // Filled for Kind::Text only; the other kinds have their column fixed in KlantInSelectie.
    QString m_field;
    QString m_van, m_tot;
    // Set for Kind::Number only, once both bounds have parsed.
    qint64 m_vanNummer = 0, m_totNummer = 0;
};

QGroupBox *panel(const char *name, const QString &title, QWidget *parent)
{
    return named(new QGroupBox(title, parent), name);
}

} // namespace

// Builds the widgets first, then connects the signals, then opens the table and fills the fields.
// The handlers use widgets made at different points above, so connecting earlier could run one on
// a pointer not yet set.
TAfdrukkenMailingForm::TAfdrukkenMailingForm(QWidget *parent)
    : ButtonClosedDialog(parent), KlantTable(RovenaDataModule->KlantTable(this))
{
    setObjectName(QStringLiteral("AfdrukkenMailingForm"));
    setWindowTitle(QStringLiteral("Afdrukken brieven of etiketten"));
    setHelpContext(this, 8);

    auto *klanten = panel("KlantenPanel", QStringLiteral("Klanten selecteren"), this);
    SelectieOpComboBox = named(new QComboBox(klanten), "SelectieOpComboBox");
    // Editable, so that a customer field outside the six choices can be typed; NoInsert keeps what
    // was typed from becoming a seventh choice.
    SelectieOpComboBox->setEditable(true);
    SelectieOpComboBox->setInsertPolicy(QComboBox::NoInsert);
    SelectieOpComboBox->addItems({Nummer, Postcode, QStringLiteral("Mailcode1"), QStringLiteral("Mailcode2"),
                                  QStringLiteral("Mailcode3"), QStringLiteral("Mailcode4")});
    SelectieOpOmschrijvingEdit = named(new QLineEdit(klanten), "SelectieOpOmschrijvingEdit");
    SelectieOpOmschrijvingEdit->setEnabled(false);
    SelectieOpOmschrijvingEdit->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; }"));
    VanEdit = named(new QLineEdit(klanten), "VanEdit");
    TotEnMetEdit = named(new QLineEdit(klanten), "TotEnMetEdit");
    auto *criteria = new QFormLayout(klanten);
    criteria->addRow(QStringLiteral("Selectie op"), SelectieOpComboBox);
    criteria->addRow(QString(), SelectieOpOmschrijvingEdit);
    criteria->addRow(QStringLiteral("Vanaf"), VanEdit);
    criteria->addRow(QStringLiteral("Tot en met"), TotEnMetEdit);

    auto *selectie = panel("SelectiePanel", QStringLiteral("Selectie"), this);
    ErbijBitBtn = button("ErbijBitBtn", QStringLiteral("Selectie erbij"), selectie);
    ErafBitBtn = button("ErafBitBtn", QStringLiteral("Selectie eraf"), selectie);
    auto *brief = panel("BriefPanel", QStringLiteral("Brief"), this);
    SelectDocumentBitBtn = button("SelectDocumentBitBtn", QStringLiteral("Selecteren Brief"), brief);
    ExportBitBtn = button("ExportBitBtn", QStringLiteral("Exporteren"), brief);
    // Stays off until enableExport finds both a selection and a letter.
    ExportBitBtn->setEnabled(false);
    auto *labels = panel("LabelsPanel", QStringLiteral("Labels"), this);
    DymoLabelBitBtn = button("DymoLabelBitBtn", QStringLiteral("Adres&labels"), labels);
    DymoLabelBitBtn->setToolTip(QStringLiteral("Labels afdrukken op Dymo Labelwriter"));
    // As on the master-data forms: only a shop with the label printer sees the button.
    const bool labelPrinter = Hoofdmenu && Hoofdmenu->DymoLabelPrinter;
    DymoLabelBitBtn->setVisible(labelPrinter);
    labels->setVisible(labelPrinter);
    auto *einde = panel("EindePanel", QStringLiteral("Einde"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), einde);
    AfsluitenBitBtn->setToolTip(QStringLiteral("Afdrukken brieven of etiketten afsluiten"));
    using ButtonPanel = std::tuple<QGroupBox *, QPushButton *, QPushButton *>;
    // A panel with one button passes nullptr as its second; the stretch keeps the buttons at the
    // top of panels of unequal content.
    for (auto [box, first, second] :
         {ButtonPanel{selectie, ErbijBitBtn, ErafBitBtn},
          ButtonPanel{brief, SelectDocumentBitBtn, ExportBitBtn},
          ButtonPanel{labels, DymoLabelBitBtn, nullptr}, ButtonPanel{einde, AfsluitenBitBtn, nullptr}}) {
        auto *column = new QVBoxLayout(box);
        column->addWidget(first);
        if (second)
            column->addWidget(second);
        column->addStretch();
    }

    SelectedEdit = named(new QLineEdit(this), "SelectedEdit");
    SelectedEdit->setReadOnly(true);
    // QLineEdit has no clicked signal, so the click that folds the list in and out is caught in
    // eventFilter.
    SelectedEdit->installEventFilter(this);
    SelectieListBox = named(new QListWidget(this), "SelectieListBox");
    // The numbers run down in 20 columns across the list's width (the cells follow the width, see
    // eventFilter).
    SelectieListBox->setFlow(QListView::TopToBottom);
    SelectieListBox->setWrapping(true);
    // The viewport is the area the cells are laid out in; its resize, not that of the list box
    // around it, gives the width to divide.
    SelectieListBox->viewport()->installEventFilter(this);
    SelectieListBox->setVisible(false);
    ProgressBar = named(new QProgressBar(this), "ProgressBar");
    ProgressBar->setValue(0);

    BriefOpenDialog = named(new QFileDialog(this), "BriefOpenDialog");
    BriefOpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    BriefOpenDialog->setFileMode(QFileDialog::ExistingFile);
    BriefOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    BriefOpenDialog->setWindowTitle(QStringLiteral("Selecteer een brief"));
    BriefOpenDialog->setNameFilters(
        {QStringLiteral("Microsoft Word Bestand (*.doc)"), QStringLiteral("WordPerfect Bestand (*.wpd)")});
    BriefOpenDialog->setDefaultSuffix(QStringLiteral("doc"));

    auto *panels = new QGridLayout;
    panels->addWidget(klanten, 0, 0, 2, 1);
    panels->addWidget(selectie, 0, 1);
    panels->addWidget(brief, 0, 2);
    panels->addWidget(labels, 1, 1);
    panels->addWidget(einde, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(SelectedEdit);
    layout->addWidget(SelectieListBox, 1);
    layout->addWidget(ProgressBar);
    // Wide enough for 20 columns of four-digit numbers, narrow enough for an 800 x 600 screen.
    setFixedSize(780, SmallHeight);

    // With an editable combo box this signal also comes while a name is being typed, and each time
    // the handler puts its default bounds back. Bounds therefore have to be entered after the
    // field.
    connect(SelectieOpComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TAfdrukkenMailingForm::SelectieOpComboBoxChange));
    connect(ErbijBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenMailingForm::ErbijBitBtnClick));
    connect(ErafBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenMailingForm::ErafBitBtnClick));
    connect(SelectDocumentBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenMailingForm::SelectDocumentBitBtnClick));
    connect(ExportBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenMailingForm::ExportBitBtnClick));
    connect(DymoLabelBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenMailingForm::DymoLabelBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, [this] { closeThroughButton(); });

    // The walk, the field check and findCustomer all work on this table, so it is opened before
    // the user can press a button.
    KlantTable->open();
    SelectieOpComboBox->setCurrentIndex(0);
    // Called by hand because the first item became current when the items were added, before the
    // signal was connected; setting index 0 again changes nothing and emits nothing.
    SelectieOpComboBoxChange();
    showSelection();
    SelectieOpComboBox->setFocus(Qt::OtherFocusReason);
}

// Puts a description and default bounds beside the chosen field. It leaves m_selection alone, so
// switching fields between walks lets one selection be built from several criteria.
void TAfdrukkenMailingForm::SelectieOpComboBoxChange()
{
    const QString field = SelectieOpComboBox->currentText();
    if (field == Nummer) {
        SelectieOpOmschrijvingEdit->setText(QStringLiteral("Nummer van de klant"));
        VanEdit->setText(QStringLiteral("1"));
        TotEnMetEdit->setText(QStringLiteral("99999999"));
        return;
    }
    if (field == Postcode) {
        SelectieOpOmschrijvingEdit->setText(QStringLiteral("Postcode van de klant"));
        VanEdit->setText(QStringLiteral("0000AA"));
        TotEnMetEdit->setText(QStringLiteral("9999ZZ"));
        return;
    }
    // What a mail code stands for is the shop's own setting, so it is read at the moment of
    // choosing: "Mailcode3" matches at n = 3 and reads the third one.
    for (int n = 1; n <= 4; ++n)
        if (field == QStringLiteral("Mailcode%1").arg(n))
            SelectieOpOmschrijvingEdit->setText(RovenaSettings().read(RovenaIni::mailCode(n)));
    // As text bounds these take each value that begins with "1"; see Kind::Text in
    // KlantInSelectie.
    VanEdit->setText(QStringLiteral("1"));
    TotEnMetEdit->setText(QStringLiteral("1"));
}

void TAfdrukkenMailingForm::ErbijBitBtnClick()
{
    walk(true);
}

void TAfdrukkenMailingForm::ErafBitBtnClick()
{
    walk(false);
}

// Adds the matching customers to the selection, or takes them out of it. Walks build on each
// other: adding 1 to 100 and then removing 40 to 50 leaves the existing customers 1 to 39 and 51
// to 100.
void TAfdrukkenMailingForm::walk(bool adding)
{
    QString error;
    const std::optional<CustomerSelection> selection = CustomerSelection::make(
        SelectieOpComboBox->currentText(), VanEdit->text(), TotEnMetEdit->text(), *KlantTable, error);
    // A refused criterion returns before the table is moved, so selection and progress bar stay as
    // they were.
    if (!selection) {
        Prompts::error(error);
        return;
    }
    // The list changes only once the whole walk has gone well.
    QSet<QString> numbers(m_selection.cbegin(), m_selection.cend());
    // The bar goes back to zero however the walk ends, by an exception too.
    const auto resetProgress = qScopeGuard([this] { ProgressBar->setValue(0); });
    // At least 1, because a QProgressBar with minimum and maximum both 0 shows a busy indicator
    // instead of progress.
    ProgressBar->setMaximum(qMax(1, KlantTable->recordCount()));
    int walked = 0;
    for (KlantTable->first(); !KlantTable->eof(); KlantTable->next()) {
        ProgressBar->setValue(++walked);
        if (!selection->KlantInSelectie(*KlantTable))
            continue;
        // The set makes adding a customer twice, or removing one that was not selected, harmless.
        const QString nummer = KlantTable->field(Nummer).asString();
        if (adding)
            numbers.insert(nummer);
        else
            numbers.remove(nummer);
    }
    // A QSet has no fixed order, hence the sort. It sorts as text, so "10" comes before "9".
    m_selection = QStringList(numbers.cbegin(), numbers.cend());
    m_selection.sort(Qt::CaseSensitive);
    showSelection();
    enableExport();
}

void TAfdrukkenMailingForm::showSelection()
{
    SelectieListBox->clear();
    SelectieListBox->addItems(m_selection);
    SelectedEdit->setText(QString::number(m_selection.size()) + QStringLiteral(" geselecteerd"));
}

// The export needs customers and a letter, which may be chosen in either order; so both walk and
// SelectDocumentBitBtnClick end here. Removing the last customer switches the button off again.
void TAfdrukkenMailingForm::enableExport()
{
    ExportBitBtn->setEnabled(!m_selection.isEmpty() && !m_letter.isEmpty());
}

void TAfdrukkenMailingForm::SelectDocumentBitBtnClick()
{
    // Set at each opening, so the dialog starts in the letters folder wherever the user browsed
    // last time.
    BriefOpenDialog->setDirectory(Paths::lettersFolder());
    if (ModalForms::show(BriefOpenDialog) == QDialog::Accepted) {
        // Cancelling skips this, and the letter chosen earlier stays in force.
        const QStringList files = BriefOpenDialog->selectedFiles();
        if (!files.isEmpty() && !files.first().isEmpty())
            m_letter = files.first();
    }
    enableExport();
}

// Turns the text of the selection back into the numeric key. On success the table's cursor is left
// on that customer, which the callers rely on when they read its fields.
bool TAfdrukkenMailingForm::findCustomer(const QString &nummer)
{
    bool ok = false;
    const qint64 value = nummer.toLongLong(&ok);
    return ok && KlantTable->findKey({value});
}

// Collects all rows in memory, then writes the file, then opens the letter; each step that fails
// ends it, so the letter never opens on a file this run did not finish.
void TAfdrukkenMailingForm::ExportBitBtnClick()
{
    // With each value quoted, a semicolon inside a name or address does not start a new column.
    CsvWriter rows(QLatin1Char(';'), CsvWriter::Quoting::Always);
    {
        // The inner block ends the hourglass before the messages further down can appear.
        HourGlass hourGlass;
        // The header fixes the order of the values below. Two columns are put together from two
        // fields each: street and house number, as "Dorpsstraat 12", and postcode and town, as
        // "1234 AB Utrecht".
        rows.addRow({QStringLiteral("VoorNaam"), QStringLiteral("Naam"), QStringLiteral("Adres"),
                     QStringLiteral("Plaats")});
        for (const QString &nummer : std::as_const(m_selection)) {
            // A customer deleted since it was selected gets no letter.
            if (!findCustomer(nummer))
                continue;
            // Reads from the row findCustomer has just put the table on.
            auto value = [this](const char *field) {
                return KlantTable->field(QString::fromLatin1(field)).asString();
            };
            rows.addRow({value("VoorNaam"), value("Naam"), value("Straat") + QLatin1Char(' ') + value("Hsnr"),
                         value("Pc") + QLatin1Char(' ') + value("Plaats")});
        }
    }
    // The word processor may hold the file, and the folder may be missing: either way the letter
    // would merge stale data, so it does not open. A file cut short (a full disk) keeps the one
    // before and says so.
    WholeFile::Writer file(Letters::file(QStringLiteral("EXPORT/SELECTIE.TXT")));
    if (!file.open()) {
        Prompts::information(
            QStringLiteral("Het uitvoerbestand voor uw selectie is in gebruik. Waarschijnlijk "
                           "moet u eerst uw tekstverwerker sluiten."));
        return;
    }
    // The new content replaces the old at the commit, which is tried only after a complete write.
    if (!file.write(rows.bytes()) || !file.commit()) {
        Prompts::error(QStringLiteral("Het uitvoerbestand %1 voor uw selectie kan niet worden geschreven: %2. "
                                      "Het vorige bestand is gebleven zoals het was; de brief wordt niet geopend.")
                           .arg(QDir::toNativeSeparators(file.path()), file.reason()));
        return;
    }
    Letters::open(m_letter);
}

// Prints one label per selected customer, in list order. It needs no letter, and with an empty
// selection it sends nothing.
void TAfdrukkenMailingForm::DymoLabelBitBtnClick()
{
    LabelService &labels = labelService();
    DymoLabelBitBtn->setEnabled(false);
    // Switches the button on again on each way out, the early return below included.
    const auto enableAgain = qScopeGuard([this] { DymoLabelBitBtn->setEnabled(true); });
    // Without a label to put the address into, every label would fail alike: one message ends it.
    if (labels.labelName().isEmpty() || labels.objectNames().isEmpty()) {
        Prompts::information(QStringLiteral("Er is geen adreslabel geladen in de labelsoftware; er zijn geen "
                                            "labels afgedrukt."));
        return;
    }
    HourGlass hourGlass;
    for (const QString &nummer : std::as_const(m_selection)) {
        if (!findCustomer(nummer))
            continue;
        auto value = [this](const char *field) {
            return KlantTable->field(QString::fromLatin1(field)).asString().trimmed();
        };
        // Three lines parted by carriage returns: the name, then "Dorpsstraat 12", then "1234 AB
        // Utrecht" with two blanks between postcode and town. The first name goes untrimmed
        // through labelLineStart; the other fields are trimmed.
        const QString address = labelLineStart(KlantTable->field(QStringLiteral("VoorNaam")).asString()) +
                                value("Naam") + QLatin1Char('\r') + value("Straat") + QLatin1Char(' ') +
                                value("Hsnr") + QLatin1Char('\r') + value("Pc") + QStringLiteral("  ") +
                                value("Plaats");
        // A failed label gives its own message and the run goes on with the next customer.
        if (!PrintAddressLabel(address))
            Prompts::information(QStringLiteral("Adresgegeven versturen naar Dymo is mislukt !"));
    }
}

void TAfdrukkenMailingForm::SelectedEditClick()
{
    // From 288 the form goes to 433 and shows the list; from 433 it goes back to 288 and hides it.
    // The width stays as the constructor fixed it.
    const bool large = height() != LargeHeight;
    SelectieListBox->setVisible(large);
    setFixedHeight(large ? LargeHeight : SmallHeight);
}

bool TAfdrukkenMailingForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the base class below, so the edit handles its mouse release as
    // usual.
    if (watched == SelectedEdit && event->type() == QEvent::MouseButtonRelease)
        runGuarded([this] { SelectedEditClick(); });
    if (watched == SelectieListBox->viewport() && event->type() == QEvent::Resize) {
        // The event carries the new width: 760 pixels give cells of 38. The lower limit of 1 keeps
        // the cell width from becoming 0 when the viewport is narrower than 20 pixels.
        const int width = static_cast<QResizeEvent *>(event)->size().width();
        SelectieListBox->setGridSize(
            QSize(qMax(1, width / SelectieColumns), SelectieListBox->fontMetrics().height() + 2));
    }
    return ButtonClosedDialog::eventFilter(watched, event);
}
