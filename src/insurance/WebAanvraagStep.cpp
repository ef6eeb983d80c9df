/*
 * Builds the frame the wizard's steps share and handles the moves between them. A step shows the
 * next one from showNext() and waits there, so open steps are stacked. When the upper one closes,
 * the step below reads its back flag to decide whether to stay open or close as well.
 */
#include "insurance/WebAanvraagStep.h"

#include "insurance/WebAanvraag.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WebAanvraagStep::WebAanvraagStep(WebAanvraag &aanvraag, int step, const char *name)
    : m_aanvraag(aanvraag), m_step(step)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Aaanvraag verzekering via Web (%1)").arg(step));
    auto *layout = new QVBoxLayout(this);
    auto *heading = FormWidgets::named(new QLabel(QStringLiteral("Aanvraag verzekering")), "KopLabel");
    QFont font = heading->font();
    font.setPointSize(14);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    StapGroupBox =
        FormWidgets::named(new QGroupBox(QStringLiteral("Stap %1 van 4").arg(step)), "StapGroupBox");
    m_content = new QVBoxLayout(StapGroupBox);
    layout->addWidget(StapGroupBox);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
}

QPushButton *WebAanvraagStep::addButton(const char *name, const QString &caption)
{
    QPushButton *button = FormWidgets::button(name, caption);
    m_buttons->addWidget(button);
    return button;
}

void WebAanvraagStep::showNext(QDialog &next)
{
    ModalForms::show(&next);
    // back[n - 1] belongs to step n: step 3 going back sets back[1], which step 2 finds here,
    // clears, and stays open. The array has three flags, hence the bound.
    if (m_step <= 3 && m_aanvraag.back[m_step - 1]) {
        m_aanvraag.back[m_step - 1] = false;
        return;
    }
    accept();
}

void WebAanvraagStep::goBack()
{
    // Needs step 2 or later; step 1 would index -1.
    m_aanvraag.back[m_step - 2] = true;
    reject();
}

void WebAanvraagStep::cancel()
{
    m_aanvraag.cancel();
    // No back flag is set, so each waiting step below reaches accept() and closes too.
    reject();
}

QLineEdit *WebAanvraagStep::readOnly(QLineEdit *edit, const QString &text)
{
    edit->setReadOnly(true);
    edit->setText(text);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    return edit;
}
