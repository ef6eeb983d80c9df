#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QProgressBar;
class QPushButton;

// "Opschonen catalogi tweewielers selectief": for each ticked catalogue, after a question, deletes
// the catalogue's articles without stock, finding them through the keys of its data file.
class TOpschonenTweewielerCatalogiForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOpschonenTweewielerCatalogiForm(QWidget *parent = nullptr);

    QListWidget *TweewielCheckListBox;
    QProgressBar *InlezenProgressBar;
    QPushButton *OpschonenBitBtn;
    QPushButton *SluitenBitBtn;

    void OpschonenBitBtnClick();
    // Throws BikeCatalogueFiles::FileError for a missing, unreadable or unusable layout or data file.
    void OpschonenCatalogi(const QString &layoutFile, const QString &dataFile);

private:
    QString m_folder;
};
