#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class QBoxLayout;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The question a clean-up of all articles asks before it starts, with the number it will delete;
// with none to delete it says so instead. True to go on. The parts and the two-wheeler clean-up
// ask it alike.
bool confirmCleanup(int articles);

// What the two parts clean-ups share: a text that says what the run does, "&Opschonen" and
// "&Afsluiten", and a progress bar. "&Opschonen" deletes, after a question when the form asks one, the parts stock
// articles without stock (an empty stock counts as 0) that the form selects, and then closes the
// form. Each article is deleted only if it still qualifies at that moment; one whose deletion fails
// is skipped, and a message at the end says how many were.
class PartsCleanupForm : public QDialog
{
    Q_OBJECT
public:
    QPlainTextEdit *Memo1;
    QPushButton *OpschonenBitBtn;
    QPushButton *SluitenBitBtn;
    QProgressBar *OpschonenProgressBar;

    void OpschonenBitBtnClick();
    void reject() override;

protected:
    // The text says first what the form deletes (head) and last how to start it (tail); what the
    // two forms share stands between.
    PartsCleanupForm(Database &database, const QStringList &head, const QStringList &tail);

    // The articles a run deletes: a condition on ARTIKEL's own fields, with its bound values.
    struct Selection {
        QString condition;
        QVariantList values;
    };
    virtual Selection selection() const = 0;
    // Whether the run asks first (confirmCleanup).
    virtual bool asksFirst() const { return false; }

    Database &database() const { return *m_database; }
    // Where a form puts its own choice, between the text and the buttons.
    QBoxLayout *choiceRow() const { return m_choiceRow; }

private:
    Database *m_database;
    QBoxLayout *m_choiceRow;
    bool m_running = false;
};
