#pragma once

#include <QLineEdit>

// A masked entry for a password. An Alt+letter accelerator pressed in it (a button's "&Opslaan")
// never types its letter into the password, and take() leaves no trace of the text in the
// entry's undo history.
class PasswordEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PasswordEdit(QWidget *parent = nullptr);

    // The text typed; the entry is emptied and its undo history cleared.
    QString take();
    // Empties the entry and its undo history.
    void wipe();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
