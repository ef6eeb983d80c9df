#pragma once

#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class WebAanvraag;

// What the four steps of the online application share: the caption "Aaanvraag verzekering via Web
// (n)", the heading, the group "Stap n van 4" that holds the step's fields, the button row, and the
// walk to the next step.
class WebAanvraagStep : public QDialog
{
    Q_OBJECT
public:
    QGroupBox *StapGroupBox;

protected:
    WebAanvraagStep(WebAanvraag &aanvraag, int step, const char *name);

    QPushButton *addButton(const char *name, const QString &caption);
    // Shows the next step modally; this step closes when it has, unless it was left with "&Vorige".
    void showNext(QDialog &next);
    // "&Vorige": the step before stays open.
    void goBack();
    // "&Annuleren": the whole wizard ends.
    void cancel();
    // Read-only fields are yellow.
    static QLineEdit *readOnly(QLineEdit *edit, const QString &text);

    WebAanvraag &m_aanvraag;
    const int m_step;
    QVBoxLayout *m_content;
    QHBoxLayout *m_buttons;
};
