#pragma once

#include "platform/ui/LookupDialog.h"
#include "shell/RovenaIni.h"

#include <QString>
#include <optional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

// The look-ups that find a part, in the parts stock (ARTIKEL) or in the wholesalers' catalogue
// (Catalogi): each has its own cursor, shows the supplier key and the code in its first two
// columns and hands them back in GekozenLevKey and GekozenArtikelNr. Choosing with no row (or a row
// without code) says so and leaves the look-up open.
//
// The narrowings are predicates on the look-up's own cursor that combine: the typed text, the
// supplier, the stock box and the till's subgroup each add or drop only their own.
class PartLookupDialog : public LookupDialog
{
    Q_OBJECT
public:
    enum class File { Articles, Catalogue };

    QString GekozenLevKey;
    QString GekozenArtikelNr;

    Table *ZoekTable; // the look-up's own cursor on the file it searches
    // "Alleen met voorraad": article look-ups only, else nullptr.
    QCheckBox *VoorraadCheckBox = nullptr;

protected:
    PartLookupDialog(Database &database, File file);

    File file() const { return m_file; }
    QString descriptionField() const;
    static ModelColumn column(const char *field, const char *label = nullptr);

    // The cursor reads the fields of these columns and those the look-ups narrow on.
    void readOnly(const QList<ModelColumn> &columns);
    // The settings all members share; a kind completes them.
    Settings partSettings(const QString &searchEditName) const;
    // Adds "Alleen met voorraad" to the row of extra controls: ticked, only rows whose stock
    // passes the comparison with 0 are listed; unticked, that condition alone goes.
    void addStockBox(bool nonZero);
    // A row under the search field for a kind's own controls.
    QBoxLayout *extrasRow();
    virtual void stockBoxClicked();

    void takeKey(const QVariant &key) override;
    void clearKey() override;
    // Enter in a grid without rows chooses too, and says there is nothing to choose.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    File m_file;
    bool m_stockNonZero = false;
    QBoxLayout *m_extras = nullptr;
};

// Narrows on the beginning of the description, ignoring case, as the user types; the supplier
// dialogs add a supplier edit and "&Filter", which lists one supplier's rows.
class PartDescriptionLookup : public PartLookupDialog
{
    Q_OBJECT
public:
    QLineEdit *OmschrijvingZoekveldEdit;
    QLineEdit *LevKeyZoekveldEdit = nullptr; // supplier dialogs
    QPushButton *FilterBitBtn = nullptr;     // supplier dialogs

    void FilterBitBtnClick();

protected:
    PartDescriptionLookup(Database &database, File file, bool perSupplier, QList<ModelColumn> columns);
    void showEvent(QShowEvent *event) override;
    // The arrow keys in the supplier edit move through the rows, as in the description edit.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The article dialogs by description and per supplier, which a till opens from its subgroup grid.
//
// The till's subgroup contract: the till sets TillSubgroup to the subgroup its cashier chose before
// it shows the dialog; the dialog then lists only articles of that subgroup, also while the stock box
// and the description narrow further. Unset (the default) means no limit. The dialog reads no till.
class ArticleDescriptionLookup : public PartDescriptionLookup
{
    Q_OBJECT
public:
    std::optional<int> TillSubgroup;

protected:
    using PartDescriptionLookup::PartDescriptionLookup;
    void showEvent(QShowEvent *event) override;

private:
    std::optional<int> m_appliedSubgroup;
};

// Narrows on the beginning of the barcode when Enter is pressed in the barcode edit (a scanner ends
// with Enter) and chooses at once. A barcode that matches several rows lists them and arms the
// dialog: the next choice takes the current row.
class PartBarcodeLookup : public PartLookupDialog
{
    Q_OBJECT
public:
    QLineEdit *BarcodeZoekveldEdit;

    void SelecterenBitBtnClick() override;
    bool armed() const { return m_armed; }

protected:
    PartBarcodeLookup(Database &database, File file, QList<ModelColumn> columns);
    void narrow(const QString &) override {} // only Enter narrows
    void showEvent(QShowEvent *event) override;

private:
    void barcodeEntered();

    bool m_armed = false;
    std::optional<QString> m_narrowedBy; // the barcode the rows are narrowed on
};

// Up to five words anywhere in the description, all of them, ignoring case; searched when started
// ("Start &zoeken", the default button; with "direct zoeken bij spatie" also a typed space). Until
// then the grid is empty. The text is remembered for the next word search.
class PartWordLookup : public PartLookupDialog
{
    Q_OBJECT
public:
    QLineEdit *OmschrijvingZoekveldEdit;
    QLabel *HintLabel;
    QPushButton *StartBitBtn;
    QCheckBox *DirectCheckBox;

    void StartBitBtnClick();
    void done(int result) override;

    // The words of a text as the search takes them (always five, some perhaps empty); tooMany when
    // more than five were typed, the fifth is then empty.
    static QStringList words(const QString &text, bool &tooMany);

protected:
    PartWordLookup(Database &database, File file, QList<ModelColumn> columns);
    void narrow(const QString &) override {} // only a start searches
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void stockBoxClicked() override;

private:
    RovenaIni::Key directKey() const;
};
