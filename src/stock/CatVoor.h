#pragma once

#include <QDialog>
#include <QString>
#include <array>

class Database;
class DataGrid;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class RecordNavigator;
class Table;
class TableModel;

// "Catalogi naar voorraad onderdelen overbrengen": marked catalogue rows become parts stock
// articles. A new article lands in the group and subgroup chosen in the boxes; an existing one gets
// the catalogue's prices and barcode where the catalogue has them. The user narrows the rows by the
// beginning of the description, by supplier ("&Filter") and by mutation mark (the four views), marks
// them ("Alles", "&Niets", the grid after "&Wijzigen") and starts the copy.
//
// The copy walks the marked rows in view as they stood when it started: a processed row leaves the
// views "Nieuwe" and "Wijzigingen", and one that failed stays, so neither is met twice. A row's article
// and its catalogue mark "V" are written together or not at all; the message counts the rows copied
// and a second one says how many failed.
class TCatalogiNaarVoorraadForm : public QDialog
{
    Q_OBJECT
public:
    TCatalogiNaarVoorraadForm(); // on the shared data module's connection
    explicit TCatalogiNaarVoorraadForm(Database &database);
    ~TCatalogiNaarVoorraadForm() override;

    enum class View { Alles, Nieuwe, Wijzigingen, Verwerkt };

    Table *CatalogiTable;      // the rows shown, by description
    Table *CatalogiExtraTable; // the row an alternative supplier's description goes to
    Table *GroepenTable;       // the parts groups
    Table *SubGroepenTable;
    Table *ArtikelTable; // open while copying
    Table *LeveranTable;

    QLineEdit *OmschrijvingZoekveldEdit;
    QLineEdit *LevKeyZoekveldEdit;
    QPushButton *FilterBitBtn;
    RecordNavigator *CatalogiDBNavigator;
    QRadioButton *AllesRadioButton, *NieuweRadioButton, *WijzigingenRadioButton, *VerwerktRadioButton;
    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    QPushButton *AllesSelecterenBitBtn, *NietsSelecterenBitBtn;
    QPushButton *WijzigenBitBtn, *AnnulerenBitBtn;
    QPushButton *OverbrengenBitBtn;
    QPushButton *AfsluitenBitBtn;
    DataGrid *CatalogiDBGrid;
    QMenu *OmschrijvingPopupMenu;
    QAction *AlternatieveLeveranciersAanpassen;
    QAction *Einde;
    QProgressBar *InlezenProgressBar;

    View view() const { return m_view; }

    void FilterBitBtnClick();
    void chooseView(View view);
    void AllesSelecterenBitBtnClick();
    void NietsSelecterenBitBtnClick();
    void WijzigenBitBtnClick();
    void AnnulerenBitBtnClick();
    void AlternatieveLeveranciersAanpassenClick();
    void OverbrengenBitBtnClick();

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Copy;

    void activated();
    // A name typed into the box that is none of its list.
    static bool unknownName(QComboBox *box);
    void narrow();
    // The description, supplier and view predicates of the rows in view, on any cursor of Catalogi.
    void applyView(Table &table) const;
    void fillSubgroups();
    // Every row in view gets this copy mark.
    void markAll(const QString &mark);
    // The long runs: buttons off, hourglass, a yellow progress bar of that many steps.
    void startRun(QPushButton *started, int steps);
    void step();
    void endRun(QPushButton *started);

    TableModel *m_model = nullptr;
    std::array<QRadioButton *, 4> m_radios{}; // by View
    QString m_supplierFilter;                 // the supplier key "&Filter" set; empty: every supplier
    View m_view = View::Alles;
    bool m_running = false;
};
