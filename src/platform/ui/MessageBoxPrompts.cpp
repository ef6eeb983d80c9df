/*
 * Turns each prompt into a modal box that blocks its caller until the user answers, then maps the
 * button clicked to the return value. Every box is built on the stack over boxParent(), dressed by
 * prepare(), given its own Dutch buttons instead of Qt's standard ones and run with exec(). The
 * default button answers Enter and the escape button answers Escape or closing the window, so each
 * box needs both set before exec(). No state is kept between calls.
 */
#include "platform/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace
{

// OkCancel shares the error title, matching the critical icon okCancel() gives its box; both
// question kinds fall to the default.
QString titleFor(Prompts::Kind kind)
{
    switch (kind) {
    case Prompts::Kind::Information:
        return QStringLiteral("Informatie");
    case Prompts::Kind::Warning:
        return QStringLiteral("Waarschuwing");
    case Prompts::Kind::Error:
    case Prompts::Kind::OkCancel:
        return QStringLiteral("Fout");
    default:
        return QStringLiteral("Bevestigen");
    }
}

// An open modal dialog comes first, so that the box stacks above it. The result is null when the
// application has no active window, and the box then has no parent.
QWidget *boxParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

void prepare(QMessageBox &box, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    box.setIcon(icon);
    box.setWindowTitle(title);
    // Qt would otherwise guess the format, and a text holding something like "<b>" could be
    // rendered as markup instead of shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageBoxPrompts::displayText(text));
}

QPushButton *addButton(QMessageBox &box, const QString &text, QMessageBox::ButtonRole role,
                       const char *objectName)
{
    QPushButton *button = box.addButton(text, role);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

} // namespace

QString MessageBoxPrompts::displayText(const QString &text)
{
    QString shown = text;
    // The pair goes first: "A\r\nB" becomes "A\nB", whereas replacing the single "\r" first would
    // give "A\n\nB", an empty line too many.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void MessageBoxPrompts::message(Prompts::Kind kind, const QString &text)
{
    QMessageBox box(boxParent());
    const QMessageBox::Icon icon = kind == Prompts::Kind::Error     ? QMessageBox::Critical
                                   : kind == Prompts::Kind::Warning ? QMessageBox::Warning
                                                                    : QMessageBox::Information;
    prepare(box, icon, titleFor(kind), text);
    QPushButton *ok = addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, "OkButton");
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool MessageBoxPrompts::yesNo(const QString &text)
{
    QMessageBox box(boxParent());
    prepare(box, QMessageBox::Question, titleFor(Prompts::Kind::YesNo), text);
    QPushButton *yes = addButton(box, QStringLiteral("&Ja"), QMessageBox::YesRole, "YesButton");
    QPushButton *no = addButton(box, QStringLiteral("&Nee"), QMessageBox::NoRole, "NoButton");
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Compares with the one confirming button, so Escape, closing the window or a box ended
    // without a click all count as no.
    return box.clickedButton() == yes;
}

bool MessageBoxPrompts::okCancel(const QString &text)
{
    QMessageBox box(boxParent());
    prepare(box, QMessageBox::Critical, titleFor(Prompts::Kind::OkCancel), text);
    QPushButton *ok = addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, "OkButton");
    QPushButton *cancel = addButton(box, QStringLiteral("&Annuleren"), QMessageBox::RejectRole, "CancelButton");
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

Prompts::Answer MessageBoxPrompts::yesNoCancel(const QString &text)
{
    QMessageBox box(boxParent());
    prepare(box, QMessageBox::Question, titleFor(Prompts::Kind::YesNoCancel), text);
    QPushButton *yes = addButton(box, QStringLiteral("&Ja"), QMessageBox::YesRole, "YesButton");
    QPushButton *no = addButton(box, QStringLiteral("&Nee"), QMessageBox::NoRole, "NoButton");
    QPushButton *cancel =
        addButton(box, QStringLiteral("&Annuleren"), QMessageBox::RejectRole, "CancelButton");
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Prompts::Answer::Yes;
    if (box.clickedButton() == no)
        return Prompts::Answer::No;
    // What remains is Cancel, also when the box ended without any button being clicked; a
    // dismissed question is thus never taken for a No.
    return Prompts::Answer::Cancel;
}

std::optional<QString> MessageBoxPrompts::inputBox(const QString &caption, const QString &prompt,
                                                   const QString &defaultValue)
{
    QInputDialog dialog(boxParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("&Annuleren"));
    // Cancelling gives no value, while OK on an emptied field gives an empty string; callers can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
