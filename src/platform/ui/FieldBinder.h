#pragma once

#include "platform/ui/RecordSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class RecordSource;
class Table;

// Shows and edits the values of one record (a table's current record, or ini keys) in ordinary
// widgets, as the data-aware controls of a form do. The widgets follow the source: moving to
// another record, changing its state and setting a value from code show up at once. The form calls
// store() before it posts: the widgets' values go into the record being inserted or changed.
//
// Widgets may be bound before the source is set: they show its values from setSource() on.
//
// A QLineEdit takes any field (an AmountEdit or DateEdit its number or date, a DigitsEdit on a
// whole-number field as many digits as the field holds); a QCheckBox a logical
// field, or a text value with the two texts for checked and unchecked ("JA" / "NEE"); a QComboBox
// the text shown, or the item data of the chosen item (a look-up list: names shown, numbers
// stored); bindYesNo() a "J" / "N" combo over a value stored as "JA" / "NEE".
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    enum class ComboValue { Text, ItemData };

    // Why store() wrote nothing: the message to show and the widget that holds the bad value.
    struct Result {
        bool ok = true;
        QString message;
        QPointer<QWidget> widget;
        explicit operator bool() const { return ok; }
    };

    explicit FieldBinder(QObject *parent = nullptr);
    // Over the current record of table.
    explicit FieldBinder(Table &table, QObject *parent = nullptr);

    void setSource(RecordSource *source);
    RecordSource *source() const { return m_source; }

    void bind(QLineEdit *edit, const QString &field);
    void bind(QCheckBox *box, const QString &field, const QString &checkedText = QString(),
              const QString &uncheckedText = QString());
    void bind(QComboBox *combo, const QString &field, ComboValue value = ComboValue::Text);
    void bindYesNo(QComboBox *combo, const QString &field);

    // Shows the current record (empty widgets when there is none).
    void load();
    // Writes the widgets' values into the record being inserted or changed (for a table only the
    // ones the user changed, so fields nobody touched keep their value exactly). A value that cannot
    // be read (a date that does not exist, a letter in a number) writes nothing and comes back with
    // its message and widget; not ok either while the source is not editing. Shows nothing itself.
    Result store();

    // A field's value from the text typed for it: text as typed, numbers with a decimal comma, dates
    // dd-mm-yyyy; empty text is NULL. A text that is no such value gives its message.
    struct Read {
        bool ok = true;
        QVariant value;
        QString message;
    };
    static Read readText(const FieldDef &def, const QString &text);

    // Line edits become read-only, check boxes and combo boxes disabled.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

private:
    enum class Kind { Line, Amount, Date, Check, Combo, YesNo };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Kind kind;
        QString checkedText;
        QString uncheckedText;
        ComboValue comboValue = ComboValue::Text;
        QVariant shown; // the value the widget showed when it was last loaded
    };
    void add(Binding binding);
    void loadBinding(Binding &binding);
    void clearBinding(Binding &binding);
    void applyEditable(const Binding &binding);
    void fitDigits(const Binding &binding) const;
    Read readBinding(const Binding &binding) const;
    void valueChanged(const QString &field);

    QPointer<RecordSource> m_source;
    QVector<Binding> m_bindings;
    bool m_editable = true;
    bool m_storing = false;
};
