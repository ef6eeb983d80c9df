/*
 * Builds a small notice that shows the three parts of the stock code given to a traded-in bike. It
 * looks up and stores nothing: the caller passes the values in, they go into read-only fields, and
 * the button only closes the dialog.
 */
#include "sales/InrBoek.h"

#include "platform/ui/FormWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using FormWidgets::named;

TInrTweeWielerBoekenForm::TInrTweeWielerBoekenForm(const QString &levKey, const QString &artikelNr, int specNr)
{
    setObjectName(QStringLiteral("InrTweeWielerBoekenForm"));
    setWindowTitle(QStringLiteral("Inruil tweewieler naar voorraad boeken"));
    auto readOnly = [](const char *name, const QString &text) {
        auto *edit = named(new QLineEdit(text), name);
        edit->setReadOnly(true);
        return edit;
    };
    LevKeyEdit = readOnly("LevKeyEdit", levKey);
    ArtikelNrEdit = readOnly("ArtikelNrEdit", artikelNr);
    SpecNrEdit = readOnly("SpecNrEdit", QString::number(specNr));
    DoorgaanBitBtn = named(new QPushButton(QStringLiteral("&Doorgaan")), "DoorgaanBitBtn");
    // Enter closes the notice as well.
    DoorgaanBitBtn->setDefault(true);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *code = new QHBoxLayout;
    code->addWidget(new QLabel(QStringLiteral("Artikelcode")));
    for (QLineEdit *edit : {LevKeyEdit, ArtikelNrEdit, SpecNrEdit})
        code->addWidget(edit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("De ingeruilde tweewieler wordt onder de")));
    layout->addWidget(new QLabel(QStringLiteral("volgende code in de voorraad toegevoegd")));
    // Only when this row joins the dialog's layout do its label and fields get the dialog as
    // parent, which then deletes them.
    layout->addLayout(code);
    layout->addWidget(DoorgaanBitBtn, 0, Qt::AlignRight);
}
