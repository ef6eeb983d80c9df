#pragma once

#include "sales/LineDialogSupport.h"

#include <QDialog>
#include <memory>
#include <optional>

class AmountEdit;
class FormRows;
class QComboBox;
class QPushButton;
class THoofdmenu;

// The base of the dialogs that add, change or delete one line of the owner's document (the part
// line, the labour line): the group, subgroup and VAT lists, the amount, "&Opslaan",
// "&Verwijderen" and "&Annuleren". A dialog changes the owner's current line of its kind when the
// owner asks for a change and that line is there; otherwise it adds one. "&Annuleren", Escape and
// the window's close box alike set the main window's stop flag of its kind, which ends the owner's
// repeated entry.
class LineDialog : public QDialog
{
    Q_OBJECT
public:
    ~LineDialog() override;

    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    QComboBox *BtwComboBox;
    AmountEdit *PrysDBEdit;
    QPushButton *OpslaanBitBtn;
    QPushButton *VerwijderenBitBtn;
    QPushButton *AnnulerenBitBtn;

    virtual void OpslaanBitBtnClick() = 0;
    // Asks "Wilt u deze regel verwijderen ??" and on Yes removes the line with its booking row.
    void VerwijderenBitBtnClick();
    void reject() override;

protected:
    LineDialog(LineDialogOwner &owner, Database &database, SalesDocuments::LineKind kind, int mainGroup,
               bool THoofdmenu::*stopFlag, const QString &saveCaption);

    // The panel the dialog's rows go in, above the buttons.
    QWidget *panel() const { return m_panel; }
    // The VAT list with its "%" and the amount, each on a row of its own.
    void placeVatAndAmount(FormRows &rows);
    // The fields of the line to change, which then becomes m_sequence and may be deleted; nothing
    // for a new line.
    std::optional<SqlRow> lineToChange(const QStringList &fields);
    // Wires the buttons and Enter's navigation; the last step of the dialog's constructor.
    void finishSetUp();

    // The amount typed, 0 included; without one, says so and takes the focus.
    bool amountEntered();
    // The line's booking row: the owner's customer, the groups, the price and the VAT index.
    SalesDocuments::Booking booking(const LineDialogSupport::BookingGroups &groups, Money price, int vat) const;

    // Saves the line (a new one when m_sequence is empty) and closes the dialog; false, after the
    // message, when nothing was saved.
    bool saveAndClose(SalesDocuments::Line line, const LineDialogSupport::StockMove &moveStock = {});
    // What deleting the line does to stock, inside its transaction.
    virtual LineDialogSupport::StockMove stockOfDelete() const { return {}; }

    LineDialogOwner &m_owner;
    Database &m_db;
    std::unique_ptr<LineDialogSupport::GroupChoice> m_groups;
    std::optional<int> m_sequence; // the line changed; nothing for a new line
    bool m_deleting = false;

private:
    SalesDocuments::LineKind m_kind;
    bool THoofdmenu::*m_stopFlag;
    QWidget *m_panel;
};
