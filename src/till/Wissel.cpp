/*
 * Builds a frameless window that shows the change amount in large type and ends with accept on a
 * key press or a mouse press that reaches it.
 */
#include "till/Wissel.h"

#include "platform/core/DutchFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TWisselgeldForm::TWisselgeldForm(Money wisselgeld)
{
    setObjectName(QStringLiteral("WisselgeldForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    // A changed copy of the palette, which takes effect at setPalette. The caption draws with the
    // window text colour and turns white; the edit field uses other palette roles for its text and
    // background.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    auto *caption = new QLabel(QStringLiteral("Wisselgeld"), this);
    caption->setObjectName(QStringLiteral("WisselgeldLabel"));
    QFont large = caption->font();
    large.setPointSize(large.pointSize() * 2);
    caption->setFont(large);
    WisselgeldEdit =
        new QLineEdit(DutchFormat::formatFloat(QStringLiteral("##,##0.00"), wisselgeld.toDouble()), this);
    WisselgeldEdit->setObjectName(QStringLiteral("WisselgeldEdit"));
    WisselgeldEdit->setReadOnly(true);
    // Without focus the field cannot take key presses for itself, so they reach the form's
    // keyPressEvent and close it.
    WisselgeldEdit->setFocusPolicy(Qt::NoFocus);
    WisselgeldEdit->setAlignment(Qt::AlignRight);
    WisselgeldEdit->setFont(large);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(WisselgeldEdit);
}

// The key is not looked at, so Escape also ends in accept here and not in QDialog's usual reject.
void TWisselgeldForm::keyPressEvent(QKeyEvent *)
{
    accept();
}

void TWisselgeldForm::mousePressEvent(QMouseEvent *)
{
    accept();
}
