#pragma once

#include "platform/core/Money.h"

#include <QDialog>

class QLineEdit;

// The change after a settled checkout, black with a white caption; any key or click closes it.
class TWisselgeldForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWisselgeldForm(Money wisselgeld);

    QLineEdit *WisselgeldEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
