#pragma once

#include "sales/LineDialog.h"
#include "stock/StockMutations.h"

#include <optional>

struct ChosenArticle;
class AmountEdit;
class DigitsEdit;
class QLineEdit;

// "Zoeken accessoires": adds, changes or deletes one part or accessory line of the owner's
// document. The line is an article of the parts stock (typed by supplier key and article number or
// found through a look-up) or a free text with a price. Save, change and delete each write the
// line, its booking row, the article's stock with its journal row and the header in one
// transaction; stock follows every change of the line, so it always matches what the documents sold.
class TZoekenAccessoiresForm : public LineDialog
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
    DigitsEdit *AantalEdit;
    AmountEdit *StukPrysEdit;

    void ZoekenBitBtnClick();
    void ZoekenArtikelBarcodeBitBtnClick();
    void ZoekenOpTekstBitBtnClick();
    void OpslaanBitBtnClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    LineDialogSupport::StockMove stockOfDelete() const override;

private:
    struct Article;
    std::optional<Article> findArticle(const QString &code, const QString &levKey) const;
    void loadLine(const SqlRow &row);
    void startNewLine();
    void articleKeyTyped();
    void showArticle(const Article &article);
    void quantityTyped();
    void recomputeTotal();
    void takeLookUpChoice(const std::optional<ChosenArticle> &chosen);
    // The line as the edits hold it, for its stock booking.
    StockMutations::PartLine stockLine(const LineDialogSupport::BookingGroups &groups) const;

    int m_quantity = 1;
    bool m_muted = false; // a look-up or the dialog itself fills the article fields
};

extern TZoekenAccessoiresForm *ZoekenAccessoiresForm;
