/*
 * Shows a modal editor for a short memo and keeps its text within MaxLength, both for the text
 * passed in and for what is typed afterwards.
 */
#include "sales/MemoInv.h"

#include "platform/ui/FormWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TMemoForm::TMemoForm(const QString &memo)
{
    setObjectName(QStringLiteral("MemoForm"));
    setWindowTitle(QStringLiteral("Memo invoeren"));
    MemoTekst = FormWidgets::named(new QPlainTextEdit, "MemoTekst");
    MemoTekst->setFixedSize(449, 225);
    MemoTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Cut here as well as by keepAtMost below: a stored memo of 300 characters opens with its
    // first 240, and saving it then drops the rest.
    MemoTekst->setPlainText(memo.left(MaxLength));
    FormWidgets::keepAtMost(MemoTekst, MaxLength);
    OpslaanBitBtn = FormWidgets::button("OpslaanBitBtn", QStringLiteral("&Opslaan"), this);
    AnnulerenBitBtn = FormWidgets::button("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OpslaanBitBtn);
    buttons->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Memotekst")));
    layout->addWidget(MemoTekst);
    layout->addLayout(buttons);
    // Staff type first: the text has the focus, after the memo as it stands (a space typed on
    // "&Opslaan" would save the memo).
    MemoTekst->moveCursor(QTextCursor::End);
    MemoTekst->setFocus(Qt::OtherFocusReason);
}

// Reads the editor as it stands, also after "&Annuleren", so the result counts only when the
// dialog was accepted.
QString TMemoForm::tekst() const
{
    return MemoTekst->toPlainText();
}
