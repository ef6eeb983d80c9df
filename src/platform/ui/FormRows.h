#pragma once

#include <QString>

class AmountEdit;
class DateEdit;
class DigitsEdit;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QWidget;

// Builds the rows of a form's data panel: one call names a field, labels it, binds it and places
// it; beside() puts the next field on the same line as the one before.
//
//     FormRows rows(GegevensPanel, binder());
//     NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), "Naam", "Naam");
//     StraatDBEdit = rows.field(FormRows::text("StraatDBEdit"), "Straat", "Straat");
//     HsnrDBEdit = rows.beside().field(FormRows::text("HsnrDBEdit"), "", "Hsnr");
//
// The factories make the edits the forms share, named: plain text, digits, amounts, dates and the
// "J" / "N" choice.
class FormRows
{
public:
    // Lays the rows out in panel (a new form layout); binder may be null for unbound rows.
    FormRows(QWidget *panel, FieldBinder *binder);

    // Puts the widget on a new row with the label (or beside the one before), bound to the field
    // when one is named. A digits edit bound to a whole-number field takes as many digits as the
    // field holds.
    QLineEdit *field(QLineEdit *edit, const QString &label, const QString &field = QString(), int stretch = 0);
    DigitsEdit *field(DigitsEdit *edit, const QString &label, const QString &field = QString(),
                      int stretch = 0);
    AmountEdit *field(AmountEdit *edit, const QString &label, const QString &field = QString(),
                      int stretch = 0);
    DateEdit *field(DateEdit *edit, const QString &label, const QString &field = QString(), int stretch = 0);
    // checkedText / uncheckedText as FieldBinder::bind.
    QCheckBox *field(QCheckBox *box, const QString &label, const QString &field = QString(),
                     const QString &checkedText = QString(), const QString &uncheckedText = QString());
    // A combo whose text is the value (an editable list of choices).
    QComboBox *field(QComboBox *combo, const QString &label, const QString &field);
    // A "J" / "N" combo over a value stored as "JA" / "NEE".
    QComboBox *yesNoField(QComboBox *combo, const QString &label, const QString &field);
    // Any widget, unbound.
    QWidget *row(const QString &label, QWidget *widget, int stretch = 0);

    // The next field goes on the same line as the one before.
    FormRows &beside();
    // The next field starts a line across the whole width, label column included (a check box that
    // carries its own text, a note).
    FormRows &span();

    QFormLayout *layout() const { return m_form; }

    static QLineEdit *text(const char *name, int maxLength = 0);
    static DigitsEdit *digits(const char *name, int maxLength = 0, bool allowMinus = false);
    static AmountEdit *amount(const char *name);
    static DateEdit *date(const char *name);
    static QComboBox *yesNo(const char *name);

private:
    void place(QWidget *widget, const QString &label, int stretch);

    QWidget *m_panel;
    FieldBinder *m_binder;
    QFormLayout *m_form;
    QHBoxLayout *m_line = nullptr;
    bool m_beside = false;
    bool m_span = false;
};
