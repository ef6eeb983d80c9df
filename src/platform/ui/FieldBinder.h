#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class Table;

// Shows and edits the fields of a table's current record in ordinary widgets, as the data-aware
// controls of a form do. The widgets follow the table: moving to another record, changing its
// state (insert, edit, cancel, post) and setting a field from code show up at once. The form calls
// store() before it posts: the widgets' values go into the record being inserted or changed.
//
// A QLineEdit takes any field (an AmountEdit or DateEdit its number or date); a QCheckBox a logical
// field, or a text field with the two texts for checked and unchecked; a QComboBox the text shown,
// or the item data of the chosen item (a look-up list: names shown, numbers stored).
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    enum class ComboValue { Text, ItemData };

    explicit FieldBinder(Table &table, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &field);
    void bind(QCheckBox *box, const QString &field, const QString &checkedText = QString(),
              const QString &uncheckedText = QString());
    void bind(QComboBox *combo, const QString &field, ComboValue value = ComboValue::Text);

    Table &table() const { return *table_; }

    // Shows the current record (empty widgets when the table is closed or has no record).
    void load();
    // Writes the widgets the user changed since they were loaded into the record; only while
    // inserting or changing, and fields nobody touched keep their value exactly.
    // A value that cannot be read (a date that does not exist, a letter in a number) shows a
    // message, gets the focus and nothing is written; false then, and when the table is browsing.
    bool store();

    // Line edits become read-only, check boxes and combo boxes disabled.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

private:
    enum class Kind { Line, Amount, Date, Check, Combo };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Kind kind;
        QString checkedText;
        QString uncheckedText;
        ComboValue comboValue = ComboValue::Text;
        QVariant shown; // the value the widget showed when it was last loaded
    };
    struct Read {
        bool ok = true;
        QVariant value;
        QString message;
    };

    void add(Binding binding);
    void loadBinding(Binding &binding);
    void clearBinding(Binding &binding);
    void applyEditable(const Binding &binding);
    Read readBinding(const Binding &binding) const;
    void fieldChanged(int index);

    Table *table_;
    QVector<Binding> bindings_;
    bool editable_ = true;
    bool storing_ = false;
};
