#pragma once

#include "stock/ArticleChoice.h"
#include "stock/StockCount.h"

#include <QDialog>
#include <QList>
#include <optional>

class DigitsEdit;
class QHBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordNavigator;
class Table;

// The counting form of a stocktaking: the article key of supplier key and article number finds an
// article, shown read-only, and "&Wijzigen" counts it: the number typed in WerkelijkEdit (or set
// with the spin button) is kept as the article's count by "&Opslaan". A count is found for the
// search texts ignoring case and blanks, and an article counted again keeps its one count row.
class StockCountForm : public QDialog
{
    Q_OBJECT
public:
    StockCountForm(const StockCount::Kind &kind, Table *articles);

    Table *ArticleTable; // the article file, owned by the form
    Table *CountTable;   // the counts

    QWidget *ZoekPanel;
    QLineEdit *ZoekEditLev;
    QLineEdit *ZoekEditArt;
    QWidget *GegevensPanel; // the article, read-only
    RecordNavigator *DBNavigator;
    QWidget *WerkelijkPanel;
    DigitsEdit *WerkelijkEdit;
    QWidget *WerkelijkSpinButton;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    bool counting() const { return m_counting; }

    void WijzigenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    // Up (+1) and down (-1): an empty edit counts as 0.
    void WerkelijkSpinButtonClick(int by);

protected:
    // A read-only edit of the data panel that shows the article's field (or what show() puts in it).
    QLineEdit *addShown(const char *name, const QString &caption, const QString &field = {});
    // Another widget of the data panel, on a line of its own.
    void addShownWidget(QWidget *widget);
    // The name a query finds for the article's field (a group's, a brand's): the query's one bound
    // value is the field's. Empty when not found.
    QString shownName(const char *sql, const QString &field, bool found) const;
    // A look-up button beside the search edits; it works only while browsing.
    QPushButton *addLookupButton(const char *name, const QString &caption);
    // After a look-up: the article chosen becomes the current one and the focus goes to ZoekEditLev.
    void showChosen(const std::optional<ChosenArticle> &chosen);
    // The data panel's edits that are not one field of the article (group names): filled when the
    // current article is the one typed, cleared when not.
    virtual void showMore(bool found) { Q_UNUSED(found); }

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool locateArticle();
    void articleTyped();
    void showArticle(bool found);
    void showCount();
    bool locateCount();
    void setCounting(bool counting);
    std::optional<int> typedCount(QWidget *focusOnError);
    void followRecord();

    const StockCount::Kind &m_kind;
    QFormLayout *m_fields;
    QHBoxLayout *m_searchLayout;
    QList<QPair<QLineEdit *, QString>> m_shown;
    QList<QWidget *> m_browseOnly;
    bool m_counting = false;
    bool m_following = false;
    bool m_firstShown = false;
};
