#pragma once

#include <QDialog>

// A form without title-bar buttons that closes only through its own buttons: Esc and the window's
// close are ignored until closeThroughButton(), or the end of the program.
class ButtonClosedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ButtonClosedDialog(QWidget *parent = nullptr);

protected:
    void closeThroughButton();
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
