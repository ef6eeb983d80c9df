#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The information window behind "&Info": the program's picture, its copyright notice and one
// button that closes the window.
class TCopyrightsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCopyrightsForm(QWidget *parent = nullptr);

    QLabel *PictureLabel;
    QPlainTextEdit *CopyrightMemo;
    QPushButton *CloseButton;

    static QString copyrightText();
};
