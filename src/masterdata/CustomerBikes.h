#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

// A customer's two-wheelers and their service turns: tables and forms.
void declareCustomerBikes();

// What the customer's two-wheelers and the turn form read of the workshop's repair form: its
// customer number, customer name, frame number, ready date and mechanic. The repair form
// implements it and hands itself to the dialog it opens.
class RepairFormFields
{
public:
    virtual ~RepairFormFields() = default;
    virtual QString zoekText() const = 0;        // ZoekEdit
    virtual QString naamText() const = 0;        // NaamEdit
    virtual QString framenummerText() const = 0; // FramenummerEdit
    virtual QString gereedDatumText() const = 0; // GereedDatumEdit
    virtual QString monteurText() const = 0;     // MonteurComboBox
};

namespace CustomerBikes
{

extern const QString TurnsTable; // Beurten
extern const QString TurnKinds[5];
// The grids show this much of a turn's remarks.
constexpr int RemarkShown = 50;
extern const QString TurnsHint;

// One bike of a customer, as the list of bikes keeps it.
struct Bike {
    QString merkOmschrijving, type, frameNr;
    qint64 factuurNr = 0;
    int volgNr = 0;
    QString kenteken, uitvoering, frameHoogte;
    int wielmaat = 0;
    QString kleur, soort, artikelSoort;
};

// A repair note's bike fields.
struct RepairNote {
    qint64 nummer = 0;
    QString merk, type, frameNr, kenteken;
};

// The bikes bought, then each repair note's bike that is not in the list yet (same trimmed brand,
// type and frame number, case ignored); a note with all three empty adds none.
QList<Bike> gather(const QList<Bike> &bought, const QList<RepairNote> &notes);

// The customer's two-wheeler lines with their brand names, in document order, and the customer's
// repair notes. An unreadable number gives none.
QList<Bike> boughtBikes(Database &db, const QString &klant);
QList<RepairNote> repairNotes(Database &db, const QString &klant);

// A staff member's number by exact name; 0 when there is none.
int staffNumber(Database &db, const QString &naam);

} // namespace CustomerBikes
