#pragma once

#include "sales/SalesDocuments.h"

#include <QDialog>
#include <initializer_list>

class Database;
class DateEdit;
class LineDialogOwner;
class QComboBox;
class QLineEdit;

// The base of the dialogs that finish a document of an order form: the sale's order confirmation
// or invoice, the workshop's ticket or note. Each writes its document in one transaction before
// anything prints; a write that another workstation's finishing got ahead of closes the dialog and
// the order form shows what is there now.
class FinishingDialog : public QDialog
{
    Q_OBJECT
protected:
    FinishingDialog(LineDialogOwner &owner, const QString &objectName, const QString &caption);

    // A read-only figure, right-aligned.
    static QLineEdit *figureEdit(const char *name);
    // The shop's extra texts ("Extra tekst") in their order, none chosen.
    static void fillExtraTexts(Database &db, QComboBox *box);
    // The dates the document's header holds, when it is there.
    static void showStoredDates(Database &db, int number, DateEdit *datum, DateEdit *afleverdatum);
    // Each edit must hold a valid date; the first that does not takes the focus after the message.
    static bool datesAreValid(std::initializer_list<DateEdit *> edits, const QString &message);

    // The write was refused because the document was finished elsewhere: said, the owner shows
    // what is there now and the dialog closes.
    void finishedElsewhere(const SalesDocuments::FinishedElsewhere &gone);
    // The date edit that takes the focus each time the dialog is activated, while it is enabled.
    void setFirstDate(DateEdit *edit) { m_firstDate = edit; }

    bool event(QEvent *event) override;

private:
    LineDialogOwner &m_owner;
    DateEdit *m_firstDate = nullptr;
};
