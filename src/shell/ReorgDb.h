#pragma once

#include <QDialog>

class Database;
class QPushButton;

// Repairs the database in the program, under sole use, and then ends the program.
class TReorganiserenDatabaseForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReorganiserenDatabaseForm(QWidget *parent = nullptr);

    QPushButton *DoorgaanBitBtn;
    QPushButton *AfsluitenBitBtn;

    void DoorgaanBitBtnClick();

    // The repair itself; returns the message that tells what was found and done.
    static QString Herstel(Database &db);
};
