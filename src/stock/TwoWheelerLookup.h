#pragma once

#include "platform/ui/LookupDialog.h"

class QCheckBox;
class Table;

// The look-ups of two-wheeler stock: by type, barcode and brand (articles), by frame number and
// licence plate (bikes in stock). Each works on tables of its own and hands back Geselecteerd,
// GekozenLevKey, GekozenArtikelNr and GekozenSpecNr; a member is configured by a Member.
//
// Who opens it is told by Aanroeper and TweewielerModus, and the edition by the main window's
// VerzekeraarsEditie: from the sale line ("Invoer Orders") an article look-up may go on to the
// specimen picker for the bike sold, and the type and barcode look-ups start on the articles that
// line can sell.
class TwoWheelerLookup : public LookupDialog
{
    Q_OBJECT
public:
    // What Selecteren does for the sale line once an article was chosen.
    enum class SpecimenRule {
        PickerWhenInStock, // the picker when Aantal is not 0 in the standard edition, else 0
        PickerAlways,      // the picker in the standard edition, else 0
        RowIsBike,         // the row is a bike: its SpecNr
    };

    struct Member {
        const char *objectName = nullptr;
        QString caption = {};
        QString searchEditName = {};
        QString searchLabel = {};
        QString searchField = {}; // the field typed text is the beginning of
        int maxLength = 25;
        bool upperCase = false;   // what is typed shows in capitals (licence plates)
        bool bikes = false;       // rows of SPECIFIC instead of 2WIELERS
        bool kindFilter = false;  // the check boxes "Nieuw", "Gebruikt", "Alleen met voorraad"
        QList<ModelColumn> columns = {};
        QString nothingChosenMessage = {};
        SpecimenRule specimenRule = SpecimenRule::PickerWhenInStock;
        QString herkomst = {}; // the picker's Herkomst
    };

    QString GekozenLevKey;
    QString GekozenArtikelNr;
    int GekozenSpecNr = 0;

    QCheckBox *NieuwCheckBox = nullptr;
    QCheckBox *GebruiktCheckBox = nullptr;
    QCheckBox *VoorraadCheckBox = nullptr;

    void SelecterenBitBtnClick() override;
    // A click on one of the check boxes: the rows of the kinds ticked, perhaps only those in stock.
    void OpnieuwFilteren();

    // The sale line opened it.
    static bool fromSaleLine();
    static bool insurerEdition();

protected:
    // On the shared data module's connection.
    explicit TwoWheelerLookup(const Member &member);
    // The member's own table (2WIELERS or SPECIFIC).
    Table &rows() const { return *m_rows; }

    void narrow(const QString &text) override;
    void takeKey(const QVariant &) override {}
    void clearKey() override;

private:
    void applyKindFilter();

    Table *m_rows;
    Member m_member;
    bool m_nieuw = true, m_gebruikt = false, m_voorraad = false; // the filter in force
};
