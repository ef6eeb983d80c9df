/*
 * Copies an existing letter to a new name, both within the letters folder. The two edits start
 * with full paths there, and what the user types is resolved by inLettersFolder before any check.
 * A single chain of conditions decides whether the copy is made; the dialog then closes, with a
 * warning first when something in that chain failed.
 */
#include "reports/mknwltr.h"

#include "platform/sys/FilePermissions.h"
#include "platform/sys/Paths.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "reports/Letters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{

// A bare name is a letter of the letters folder.
QString inLettersFolder(const QString &typed)
{
    // "Offerte.DOC" becomes a path in the letters folder, but an absolute path comes back as
    // typed, wherever it leads; the caller therefore still has to test it with Letters::isInside.
    const QString path = QDir::fromNativeSeparators(typed.trimmed());
    return QDir::isAbsolutePath(path) ? path : QDir(Paths::lettersFolder()).filePath(path);
}

} // namespace

// These window flags give a title bar without a close button; the dialog is left by its two
// buttons or Esc.
TMakeNewLetterForm::TMakeNewLetterForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MakeNewLetterForm"));
    setWindowTitle(QStringLiteral("Nieuwe brief aanmaken"));
    setHelpContext(this, 8);

    OnBaseEdit = named(new QLineEdit(Letters::file(QStringLiteral("Brief1.DOC")), this), "OnBaseEdit");
    NewNameEdit = named(new QLineEdit(Letters::file(QStringLiteral("Nieuw.DOC")), this), "NewNameEdit");
    MakeLetterBitBtn = button("MakeLetterBitBtn", QStringLiteral("&Maak de brief"), this);
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    // Esc is "&Annuleren", which QDialog's Esc already does: reject.

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Maak een nieuwe brief op basis van"), OnBaseEdit);
    fields->addRow(QStringLiteral("Met de naam"), NewNameEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeLetterBitBtn);
    buttons->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());

    connect(MakeLetterBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TMakeNewLetterForm::MakeLetterBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMakeNewLetterForm::MakeLetterBitBtnClick()
{
    const QString base = inLettersFolder(OnBaseEdit->text());
    const QString name = inLettersFolder(NewNameEdit->text());
    // exists() follows a link, so a link whose target is gone counts as absent; isSymLink() is
    // asked as well to catch it. The conditions run from left to right, so nothing is copied until
    // all the checks have passed.
    const QFileInfo target(name);
    // Both letters stay in the letters folder, and the copy never lands on a file or a link.
    const bool made = QFileInfo(base).isFile() && Letters::isInside(base) && Letters::isInside(name) &&
                      !target.exists() && !target.isSymLink() && QFile::copy(base, name) &&
                      // A copy takes its original's mode; the new letter is the group's to edit.
                      QFile::setPermissions(name, FilePermissions::privateFile());
    if (!made)
        Prompts::warning(QStringLiteral("Aanmaken van nieuwe brief is niet gelukt."));
    // Closes after a failure too; another attempt starts by opening the dialog again.
    accept();
}
