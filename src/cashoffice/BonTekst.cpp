/*
 * Edits twelve lines of text that live as keys in the settings file. One constructor builds both
 * forms: the section only chooses which keys the fields are bound to, and the base form does the
 * browsing, editing and saving on the IniRecord handed to it as its source.
 */
#include "cashoffice/BonTekst.h"

#include "platform/ui/FormRows.h"
#include "platform/ui/RecordSource.h"
#include "shell/RovenaIni.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{
constexpr int LineLength = 50;
}

ReceiptTextsForm::ReceiptTextsForm(Section section, const char *objectName, const QString &caption)
    : m_settings(new IniRecord(RovenaSettings().fileName(), this))
{
    present(objectName, caption, 0, OnClose::Delete);
    const bool kassa = section == Section::Kassa;

    auto *heading = named(new QGroupBox(QStringLiteral("Bonprinterteksten")), "BonprinterGroupBox");
    FormRows rows(heading, &binder());
    // Pointers to the members, so that the loops can fill them by number: n runs from 1 for the
    // names, labels and keys, and the array index is n - 1.
    QLineEdit **kop[] = {&Kop1Edit, &Kop2Edit, &Kop3Edit, &Kop4Edit, &Kop5Edit, &Kop6Edit};
    QLineEdit **voet[] = {&Voet1Edit, &Voet2Edit, &Voet3Edit, &Voet4Edit, &Voet5Edit, &Voet6Edit};
    for (int n = 1; n <= 6; ++n) {
        // Kept in a variable because field() gets only a pointer into it, which has to stay valid
        // during the call.
        const QByteArray name = "Kop" + QByteArray::number(n) + "Edit";
        *kop[n - 1] =
            rows.field(FormRows::text(name.constData(), LineLength), QStringLiteral("Kopregel %1").arg(n),
                       addKey(*m_settings, kassa ? RovenaIni::kassaKop(n) : RovenaIni::werkplaatsKop(n)));
    }
    for (int n = 1; n <= 6; ++n) {
        const QByteArray name = "Voet" + QByteArray::number(n) + "Edit";
        *voet[n - 1] =
            rows.field(FormRows::text(name.constData(), LineLength), QStringLiteral("Sluitregel %1").arg(n),
                       addKey(*m_settings, kassa ? RovenaIni::kassaVoet(n) : RovenaIni::werkplaatsVoet(n)));
    }

    // Room for 52 average characters, two more than a line may hold.
    for (QLineEdit *edit : heading->findChildren<QLineEdit *>())
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * (LineLength + 2));

    auto *panel = new QVBoxLayout(GegevensPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(heading);
    auto *buttons = new QHBoxLayout;
    editButtons().addTo(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GegevensPanel);
    layout->addLayout(buttons);

    setFirstEdit(Kop1Edit);
    // Comes after the loops, when all twelve keys have been added to the record and bound to their
    // fields.
    setSource(m_settings);
    enterState(State::Browsing);
}

// Reads the file again whether or not an edit was going on; the flag is not used.
void ReceiptTextsForm::cancelled(bool)
{
    m_settings->reload();
}

TOnderhoudKassaBonTekstenForm::TOnderhoudKassaBonTekstenForm()
    : ReceiptTextsForm(Section::Kassa, "OnderhoudKassaBonTekstenForm",
                       QStringLiteral("Aanpassen teksten kassabon"))
{
}

TOnderhoudBontekstenForm::TOnderhoudBontekstenForm()
    : ReceiptTextsForm(Section::Werkplaats, "OnderhoudBontekstenForm",
                       QStringLiteral("Aanpassen bonteksten reparatiebon"))
{
}
