#pragma once

#include "platform/db/TableModel.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <optional>

class DataGrid;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class Table;

// The look-up dialog every family of look-ups shares: a search field that narrows the table as the
// user types, a grid, " &Selecteren" (the default button, also Enter and a double click in the
// grid) and "&Afsluiten". The opener reads Geselecteerd and the chosen key right after the modal
// call. A family gives its table, its columns, the field it searches on and its messages; it
// overrides narrow() when it narrows by a key range instead of a prefix filter.
//
// While open, the look-up shows its rows in the order of the index it narrows on, so that every
// narrowing is one range of that index read in order (a text that matches nothing costs one
// probe). A family that wants another order within the matches declares an index that starts
// with the searched field and names it in Settings::indexName. A table without such an index,
// or a family that asks for keyOrder, shows the rows in key order.
class LookupDialog : public QDialog
{
    Q_OBJECT
public:
    struct Settings {
        QString searchEditName; // the search field's object name
        QString gridName = QStringLiteral("DBGrid1");
        QString searchField = QStringLiteral("Naam"); // the field the typed text is a prefix of
        QString keyField = QStringLiteral("Nummer");  // the first column, the key handed back
        // The index narrowed on; empty: the table's first index that starts with searchField.
        QString indexName;
        // A small table whose look-up lists its matches in key order instead (the staff).
        bool keyOrder = false;
        QList<ModelColumn> columns;                   // never a field the user may not see
        int maxLength = 6;
        bool upperCase = true; // the typed text shows in capitals
        bool navigator = false;
        QString selectCaption = QStringLiteral("  &Selecteren");
        QString nothingChosenMessage;
        // After that message the look-up stays open for another choice instead of closing.
        bool stayOpenWhenNothingChosen = false;
        QString invalidValueMessage = QStringLiteral("U heeft een ongeldige waarde ingegeven");
        // When set, the search text is kept there between showings (the family's remembered text).
        QString *rememberedSearch = nullptr;
    };

    explicit LookupDialog(QWidget *parent = nullptr);
    ~LookupDialog() override;

    bool Geselecteerd = false;

    QLabel *ZoekveldLabel;
    QLineEdit *ZoekveldEdit; // named by the family (settings.searchEditName)
    DataGrid *Grid;
    RecordNavigator *DBNavigator = nullptr;
    QPushButton *SelecterenBitBtn;
    QPushButton *AfsluitenBitBtn;

    // Selecteren (the button, Enter or a double click in the grid). A family whose key is more
    // than one field, that checks more than the key under the cursor, or that may stay open,
    // gives its own.
    virtual void SelecterenBitBtnClick();
    void reject() override;
    void done(int result) override;

protected:
    // Opens the table when closed, in the order of the index narrowed on, and builds the grid on
    // it. Call once, at the end of the family's constructor.
    void setUp(Table &table, const Settings &settings);
    Table &table() const { return *m_table; }
    TableModel &model() const { return *m_model; }
    // Where a family places its own controls, once setUp() has laid the dialog out: the rows from
    // the search field down to the grid, and the button row (navigator, stretch, the buttons).
    QBoxLayout *mainLayout() const { return m_layout; }
    QBoxLayout *buttonRow() const { return m_buttonRow; }

    // Shows only the rows that match the typed text; an empty text shows all. The default is the
    // rows whose search field begins with the text, ignoring case; other filters a family set on
    // the table stay. Throws DatabaseError when the text cannot be applied.
    virtual void narrow(const QString &text);
    // Takes the key of the chosen row into the family's public field; clears it.
    virtual void takeKey(const QVariant &key) = 0;
    virtual void clearKey() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchTextChanged(const QString &text);
    void applySearch();
    QString narrowingIndex(const Table &table) const;
    void showCurrentRecordInGrid();
    void gridRowChanged(int row);

    Table *m_table = nullptr;
    TableModel *m_model = nullptr;
    QBoxLayout *m_layout = nullptr;
    QBoxLayout *m_buttonRow = nullptr;
    Settings m_settings;
    bool m_following = false;
    bool m_closing = false;
    std::optional<QString> m_narrowedBy; // the search text the rows shown were narrowed by
    bool m_rowsFresh = false;            // read while being set up: the first showing needs no re-read
};

// The look-ups that hand back a whole number: groups, subgroups, staff, texts.
class NumberLookupDialog : public LookupDialog
{
    Q_OBJECT
public:
    using LookupDialog::LookupDialog;
    int GekozenNummer = 0;

protected:
    void takeKey(const QVariant &key) override { GekozenNummer = key.toInt(); }
    void clearKey() override { GekozenNummer = 0; }
};
