/*
 * Shows order advice in a grid and turns a chosen line into an order line. A brand choice leads to
 * MerkComboBoxChange(), which lets the ScratchListGrid rebuild its table through
 * PurchaseOrders::buildAdvice(). BestellenBitBtnClick() reads the current row of that table, asks
 * for the quantity, writes the order line and builds the advice again. m_builtFor remembers the
 * last brand text handled, so that leaving the box does not repeat the work, and done() drops the
 * scratch table.
 */
#include "stock/BestAdv.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/NaarBest.h"
#include "stock/OrderLineDialog.h"
#include "stock/PurchaseOrders.h"
#include "stock/ScratchListGrid.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using FormWidgets::named;

namespace
{
const QString AlleMerken = QStringLiteral("Alle merken");
// Zero-based position of Advies in the column list given to ScratchListGrid; it has to move along
// when that order changes.
constexpr int AdviesColumn = 5;
} // namespace

TBesteladviesForm::TBesteladviesForm() : m_db(RovenaDataModule->RovenaDataBase.get())
{
    setObjectName(QStringLiteral("BesteladviesForm"));
    setWindowTitle(QStringLiteral("Besteladvies"));
    setHelpContext(this, 44);

    MerkComboBox = named(new QComboBox, "MerkComboBox");
    MerkComboBox->setEditable(true);
    // Typed text is only looked up and never becomes an entry of the list.
    MerkComboBox->setInsertPolicy(QComboBox::NoInsert);
    MerkComboBox->addItem(AlleMerken);
    for (const SqlRow &row : m_db->select(QStringLiteral("SELECT \"Merk\" FROM \"MERKEN\" ORDER BY \"Nummer\"")))
        MerkComboBox->addItem(row.value(0).toString());
    MerkComboBox->setCurrentIndex(0);
    AdviesDBGrid = named(new DataGrid, "AdviesDBGrid");
    TweewielerProgressBar = named(new QProgressBar, "TweewielerProgressBar");
    TweewielerProgressBar->setValue(0);
    BestellenBitBtn = FormWidgets::button("BestellenBitBtn", QStringLiteral("&Bestellen"), this);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *brand = new QHBoxLayout;
    brand->addWidget(new QLabel(QStringLiteral("Merk")));
    brand->addWidget(MerkComboBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(TweewielerProgressBar, 1);
    buttons->addWidget(BestellenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(brand);
    layout->addWidget(AdviesDBGrid, 1);
    layout->addLayout(buttons);
    resize(760, 480);

    m_list = new ScratchListGrid(*m_db, PurchaseOrders::AdviceTable, AdviesDBGrid,
                                 {{"LevKey", "Lev", {}},
                                  {"ArtikelNr", "ArtikelNr", {}},
                                  {"Minimum", "Min", {}},
                                  {"Aantal", "Vrd", {}},
                                  {"InBestelling", "Best", {}},
                                  {"Advies", "Adv", {}},
                                  {"Type", "Type", {}},
                                  {"Uitvoering", "Uitvoering", {}},
                                  {"Kleur", "Kleur", {}},
                                  {"FrameHoogte", "Frame", {}},
                                  {"Wielmaat", "Wiel", {}}},
                                 AdviesColumn, this);

    // A brand chosen from the list, or typed and left: not each keystroke of a name being typed.
    connect(MerkComboBox, &QComboBox::activated, this, guardedSlot(this, &TBesteladviesForm::MerkComboBoxChange));
    // Qt also emits editingFinished when the field is left without a change, or after a choice
    // from the list that was already handled. The comparison keeps those cases from building the
    // advice again.
    connect(MerkComboBox->lineEdit(), &QLineEdit::editingFinished, this, guardedSlot([this] {
                if (MerkComboBox->currentText() != m_builtFor)
                    MerkComboBoxChange();
            }));
    connect(BestellenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TBesteladviesForm::BestellenBitBtnClick));
    connect(AdviesDBGrid, &DataGrid::activatedRow, this, guardedSlot(this, &TBesteladviesForm::BestellenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TBesteladviesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first build waits for the show event instead of running in the constructor. The flag
    // keeps a later show event, such as the one after minimising, from building again.
    if (!m_shown) {
        m_shown = true;
        runGuarded([this] { MerkComboBoxChange(); });
    }
}

void TBesteladviesForm::MerkComboBoxChange()
{
    const QString text = MerkComboBox->currentText();
    // Set before the checks, so a refused text counts as handled too. Otherwise the message box,
    // by taking the focus from the field, could set off the same refusal again.
    m_builtFor = text;
    const auto refuse = [this](const QString &message) {
        Prompts::error(message);
        MerkComboBox->setFocus(Qt::OtherFocusReason);
    };
    if (text.isEmpty())
        return refuse(QStringLiteral("Eerst een merk selecteren a.u.b. !"));
    // Stays empty for all brands. The entry for all brands is compared exactly, whereas a brand
    // name is looked up without regard to case.
    std::optional<int> merk;
    if (text != AlleMerken) {
        // Typing abc finds ABC. Should several brands differ only in case, the order puts the
        // lowest number first.
        const QVariant nummer = m_db->selectValue(
            QStringLiteral("SELECT \"Nummer\" FROM \"MERKEN\" WHERE UPPER(\"Merk\") = UPPER(?) ORDER BY \"Nummer\""),
            {text});
        if (nummer.isNull())
            return refuse(QStringLiteral("Merk bestaat niet !"));
        merk = nummer.toInt();
    }
    m_list->rebuild([&] {
        // buildAdvice knows the total only once it runs, so each progress call sets the range
        // along with the value.
        PurchaseOrders::buildAdvice(*m_db, merk, [this](int done, int total) {
            TweewielerProgressBar->setRange(0, total);
            TweewielerProgressBar->setValue(done);
        });
    });
    TweewielerProgressBar->setValue(0);
}

void TBesteladviesForm::BestellenBitBtnClick()
{
    // When the list reports itself lost, the click orders nothing and only rebuilds, so the user
    // chooses again from a fresh list.
    if (m_list->toldLost())
        return MerkComboBoxChange();
    Table &advice = *m_list->table();
    if (!m_list->hasRow() || advice.field(QStringLiteral("LevKey")).asString().isEmpty()) {
        Prompts::information(QStringLiteral("Er is geen artikel geselecteerd"));
        MerkComboBoxChange();
        return;
    }
    auto dialog = ModalForms::create<TNaarBestellingForm>();
    // BestelAantal works both ways: the advised quantity goes in as the proposal, and the quantity
    // to order comes out. 0 means no order.
    dialog->BestelAantal = advice.field(QStringLiteral("Advies")).asInteger();
    ModalForms::show(dialog.get());
    if (dialog->BestelAantal != 0) {
        PurchaseOrders::NewLine line;
        // Apart from quantity, delivery week and date, the order line is taken from the advice
        // row, not looked up again in the stock.
        line.levKey = advice.field(QStringLiteral("LevKey")).asString();
        line.artikelNr = advice.field(QStringLiteral("ArtikelNr")).asString();
        line.groepNr = advice.field(QStringLiteral("GroepNr")).asInteger();
        line.inkoopprys = Money::fromDouble(advice.field(QStringLiteral("InkoopPrys")).asFloat());
        line.verkoopprys = Money::fromDouble(advice.field(QStringLiteral("VerkoopPrys")).asFloat());
        line.leverancierNr = advice.field(QStringLiteral("LeverancierNr")).asInteger();
        line.aantal = dialog->BestelAantal;
        line.leverweek = dialog->BestelLeverweek;
        line.datum = QDate::currentDate();
        // A line that could not be written leaves the advice as it is.
        if (!enterOrderLine(*m_db, line))
            return;
    }
    // Also reached when the quantity was 0, so the list is rebuilt even though nothing was
    // ordered.
    MerkComboBoxChange();
}

void TBesteladviesForm::done(int result)
{
    // QDialog sends both accept() and reject() through done(), so this covers each way of closing
    // by them. The drop is guarded on its own so that a failure there does not keep the dialog
    // open.
    runGuarded([this] { m_list->drop(); });
    QDialog::done(result);
}
