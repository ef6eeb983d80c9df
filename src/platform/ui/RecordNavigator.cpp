#include "platform/ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace
{

QToolButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent),
      first_(makeButton(this, "FirstButton", QStringLiteral("|<"), QStringLiteral("Eerste record"))),
      prior_(makeButton(this, "PriorButton", QStringLiteral("<"), QStringLiteral("Vorig record"))),
      next_(makeButton(this, "NextButton", QStringLiteral(">"), QStringLiteral("Volgend record"))),
      last_(makeButton(this, "LastButton", QStringLiteral(">|"), QStringLiteral("Laatste record")))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {first_, prior_, next_, last_})
        layout->addWidget(button);
    connect(first_, &QToolButton::clicked, this, &RecordNavigator::firstClicked);
    connect(prior_, &QToolButton::clicked, this, &RecordNavigator::priorClicked);
    connect(next_, &QToolButton::clicked, this, &RecordNavigator::nextClicked);
    connect(last_, &QToolButton::clicked, this, &RecordNavigator::lastClicked);
}

void RecordNavigator::setPosition(bool atStart, bool atEnd)
{
    setButtonsEnabled(!atStart, !atStart, !atEnd, !atEnd);
}

void RecordNavigator::setButtonsEnabled(bool first, bool prior, bool next, bool last)
{
    first_->setEnabled(first);
    prior_->setEnabled(prior);
    next_->setEnabled(next);
    last_->setEnabled(last);
}
