/*
 * Lists the bike lines of one customer and, below them, the service turns of the bike on the
 * current line. The constructor takes the customer number from the customer form, has readLines()
 * fill an in-memory model with one query, and ties the grid's current row to lineChanged(), which
 * hands that row's frame number to the service turns panel. The lines are read once, when the form
 * is made, and not again after a turn form closes. Both ways into the turn form first set
 * BeurtWijzigen: false from the button, true from a chosen turn.
 */
#include "masterdata/Histtwee.h"

#include "masterdata/ServiceTurns.h"
#include "masterdata/klant.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace
{

// Counted from 0 in the SELECT of readLines(): delivery date 0, document number 1, kind 2, frame
// number 3. Moving a column there means changing this number and the header labels too, or the
// panel is asked for turns under the wrong text.
const int FrameColumn = 3;

} // namespace

THistorischTweewielersForm::THistorischTweewielersForm(TOnderhoudKlantGegevensForm &klantForm)
    : m_db(klantForm.KlantTable->database())
{
    setObjectName(QStringLiteral("HistorischTweewielersForm"));
    const QString klant = klantForm.ZoekEdit->text().trimmed();
    setWindowTitle(QStringLiteral("Historie per tweewieler     Klant: ") + klant + QStringLiteral(" - ") +
                   klantForm.NaamDBEdit->text());

    auto *layout = new QVBoxLayout(this);
    addBikesBox(this, layout, TweewielersDBGrid, TweewielersDBNavigator);
    Servicebeurten = ServiceTurnsPanel::addBelow(this, layout, m_db, ServicebeurtBitBtn, AfsluitenBitBtn);
    resize(900, 560);

    m_lines = new QStandardItemModel(0, 18, this);
    m_lines->setHorizontalHeaderLabels({"afl.datum", "faktuurnr.", "soort", "framenummer", "kenteken", "merk", "type",
                                        "prijs", "uitvoering", "kleur", "soort", "hgt", "wiel", "slotmerk",
                                        "slotnummer", "sleutelnummer", "tag-ID", "polisnr."});
    TweewielersDBGrid->setModel(m_lines);
    readLines(klant);
    navigateRows(TweewielersDBNavigator, TweewielersDBGrid);

    // setModel() gives the view a new selection model, so this connection has to come after it;
    // made earlier, it would not hear the rows of m_lines.
    connect(TweewielersDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardedSlot(this, &THistorischTweewielersForm::lineChanged));
    connect(Servicebeurten, &ServiceTurnsPanel::turnChosen, this,
            guardedSlot(this, &THistorischTweewielersForm::BeurtenDBGridChoose));
    connect(ServicebeurtBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &THistorischTweewielersForm::ServicebeurtBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    if (m_lines->rowCount() > 0)
        TweewielersDBGrid->setCurrentIndex(m_lines->index(0, 0));
    // An empty list makes no row current and so sends no signal; this call then gives the panel
    // its empty frame number.
    lineChanged();
}

void THistorischTweewielersForm::readLines(const QString &klant)
{
    bool isNumber = false;
    const qlonglong number = klant.toLongLong(&isNumber);
    if (!isNumber)
        return; // an empty number field shows no lines
    const TableDef *header = m_db.tableDef(QStringLiteral("FACTUUR"));
    // The multi-argument arg() fills the lowest numbers first: the three calls take %1 to %9, %10
    // to %18 and %19 to %27, so the names must keep this order. The left joins keep a line whose
    // bike, invoice or brand record is absent, with empty cells for it.
    const QString sql =
        QStringLiteral("SELECT f.%1, r.%2, w.%3, w.%4, w.%5, m.%6, w.%7, r.%8, w.%9, w.%10, w.%11, w.%12, w.%13, "
                       "w.%14, w.%15, w.%16, w.%17, w.%18 FROM %19 r "
                       "LEFT JOIN %20 w ON w.%21 = r.%2 AND w.%22 = r.%22 "
                       "LEFT JOIN %23 f ON f.%24 = r.%2 LEFT JOIN %25 m ON m.%24 = w.%6 "
                       "WHERE r.%26 = ? AND r.%27 = 1 ORDER BY r.%2, r.%22")
            .arg(q("Afleverdatum"), q("VerkoopNr"), q("ArtikelSoort"), q("FrameNr"), q("Kenteken"), q("Merk"),
                 q("Type"), q("Prijs"), q("Uitvoering"))
            .arg(q("Kleur"), q("Soort"), q("FrameHoogte"), q("Wielmaat"), q("Slotmerk"), q("SlotNr"), q("SleutelNr"),
                 q("TagId"), q("Polisnummer"))
            .arg(q("FACTRGL"), q("RGL2WIEL"), q("FactuurNr"), q("VolgNr"), q("FACTUUR"), q("Nummer"), q("MERKEN"),
                 q("Klant"), q("Hoofdgroep"));
    for (const SqlRow &row : m_db.select(sql, {number})) {
        QList<QStandardItem *> items;
        for (int column = 0; column < row.size(); ++column) {
            QString shown = row[column].toString();
            // Without a table definition the date cannot be converted and stays the text the
            // database gave.
            if (column == 0 && header) {
                shown = DutchFormat::date(
                    Database::fromDb(*header->field(QStringLiteral("Afleverdatum")), row[0]).toDate());
            } else if (column == 7 && !row[column].isNull()) {
                shown = DutchFormat::amount(row[column].toDouble());
            }
            items << new QStandardItem(shown);
        }
        m_lines->appendRow(items);
    }
}

void THistorischTweewielersForm::lineChanged()
{
    const QModelIndex current = TweewielersDBGrid->currentIndex();
    Servicebeurten->showTurns(current.isValid() ? m_lines->index(current.row(), FrameColumn).data().toString()
                                                : QString());
}

void THistorischTweewielersForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TweewielersDBGrid->setFocus(Qt::OtherFocusReason);
}

void THistorischTweewielersForm::ServicebeurtBitBtnClick()
{
    if (m_lines->rowCount() == 0)
        return;
    BeurtWijzigen = false;
    Servicebeurten->openTurnForm(QStringLiteral("KlantHistorie"), BeurtWijzigen);
}

void THistorischTweewielersForm::BeurtenDBGridChoose()
{
    if (!Servicebeurten->hasTurns())
        return;
    BeurtWijzigen = true;
    Servicebeurten->openTurnForm(QStringLiteral("KlantHistorie"), BeurtWijzigen);
}
