#pragma once

#include "sales/LineDialogSupport.h"
#include "stock/StockMutations.h"

#include <QDialog>
#include <memory>
#include <optional>

struct ChosenArticle;
class AmountEdit;
class Database;
class DigitsEdit;
class LineDialogOwner;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Zoeken accessoires": adds, changes or deletes one part or accessory line of the owner's
// document. The line is an article of the parts stock (typed by supplier key and article number or
// found through a look-up) or a free text with a price. Save, change and delete each write the
// line, its booking row, the article's stock with its journal row and the header in one
// transaction; stock follows every change of the line, so it always matches what the documents sold.
class TZoekenAccessoiresForm : public QDialog
{
    Q_OBJECT
public:
    explicit TZoekenAccessoiresForm(LineDialogOwner &owner); // on the shared data module's connection
    TZoekenAccessoiresForm(LineDialogOwner &owner, Database &database);
    ~TZoekenAccessoiresForm() override;

    QLineEdit *LevKeyDBEdit;
    QLineEdit *ArtNrDBEdit;
    QPushButton *ZoekenBitBtn;
    QPushButton *ZoekenArtikelBarcodeBitBtn;
    QPushButton *ZoekenOpTekstBitBtn;
    QLineEdit *OmschrijvingDBEdit;
    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    DigitsEdit *AantalEdit;
    AmountEdit *StukPrysEdit;
    QComboBox *BtwComboBox;
    AmountEdit *PrysDBEdit;
    QPushButton *OpslaanBitBtn;
    QPushButton *VerwijderenBitBtn;
    QPushButton *AnnulerenBitBtn;

    void ZoekenBitBtnClick();
    void ZoekenArtikelBarcodeBitBtnClick();
    void ZoekenOpTekstBitBtnClick();
    void OpslaanBitBtnClick();
    void VerwijderenBitBtnClick();
    // "&Annuleren", Escape and the window's close box alike end the owner's repeated entry.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Article;
    std::optional<Article> findArticle(const QString &code, const QString &levKey) const;
    void loadLine(int sequence);
    void startNewLine();
    void articleKeyTyped();
    void showArticle(const Article &article);
    void quantityTyped();
    void recomputeTotal();
    void takeLookUpChoice(const std::optional<ChosenArticle> &chosen);
    // The line as the edits hold it, for its stock booking.
    StockMutations::PartLine stockLine(const LineDialogSupport::BookingGroups &groups) const;

    LineDialogOwner &m_owner;
    Database &m_db;
    std::unique_ptr<LineDialogSupport::GroupChoice> m_groups;
    int m_quantity = 1;
    bool m_muted = false;    // a look-up or the dialog itself fills the article fields
    bool m_deleting = false;
    std::optional<int> m_sequence;                 // the line changed; nothing for a new line
    std::optional<StockMutations::PartLine> m_before; // the changed line as stored
};

extern TZoekenAccessoiresForm *ZoekenAccessoiresForm;
