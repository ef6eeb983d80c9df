/*
 * Exercises how a program form is created, shown modally and read back by its caller, with a
 * sample form and a nested lookup standing in for real ones. A test first installs a script for
 * forms or prompts, then calls runSampleForm or ModalForms::show, which blocks until the dialog
 * closes. Meanwhile the scripted handler works the controls by object name, and the form's slots
 * ask their questions through Prompts. Later tests cover handler matching, the end of the program,
 * controls that cannot be used, and which constructor arguments or parents a form may have.
 */
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "support/FormDriver.h"
#include "support/ModalDialogAnswerer.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

// A look-up dialog as the search dialogs are: the caller reads Geselecteerd and GekozenNummer.
class TSampleLookupForm : public QDialog
{
public:
    // GekozenNummer counts only when this is true; the sample form leaves its number field alone
    // otherwise.
    bool Geselecteerd = false;
    int GekozenNummer = 0;
};

// A small form as the program's forms are: named controls, public fields read by the caller.
class TSampleForm : public QDialog
{
public:
    // These initializers run before the constructor body, so the body can name, lay out and
    // connect controls that already exist. Each control has the form as parent and is deleted with
    // it.
    QLineEdit *NaamEdit = new QLineEdit(this);
    AmountEdit *BedragEdit = new AmountEdit(this);
    DateEdit *DatumEdit = new DateEdit(this);
    QLineEdit *NummerEdit = new QLineEdit(this);
    QPushButton *ZoekenBitBtn = new QPushButton(QStringLiteral("&Zoeken"), this);
    QPushButton *OpslaanBitBtn = new QPushButton(QStringLiteral("&Opslaan"), this);
    QPushButton *AnnulerenBitBtn = new QPushButton(QStringLiteral("&Annuleren"), this);

    // The result fields keep these defaults unless a save is confirmed, so a cancelled form hands
    // its caller an empty name, 0 and an invalid date.
    QString Naam;
    double Bedrag = 0;
    QDate Datum;
    bool Opgeslagen = false;

    TSampleForm()
    {
        // FormDriver finds controls by object name, so these strings must match the ones the tests
        // pass to it.
        NaamEdit->setObjectName("NaamEdit");
        BedragEdit->setObjectName("BedragEdit");
        DatumEdit->setObjectName("DatumEdit");
        NummerEdit->setObjectName("NummerEdit");
        ZoekenBitBtn->setObjectName("ZoekenBitBtn");
        OpslaanBitBtn->setObjectName("OpslaanBitBtn");
        AnnulerenBitBtn->setObjectName("AnnulerenBitBtn");
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{NaamEdit, BedragEdit, DatumEdit, NummerEdit,
                                                           ZoekenBitBtn, OpslaanBitBtn, AnnulerenBitBtn})
            layout->addWidget(w);
        // Saving goes through a slot that may refuse and leave the dialog open, while cancelling
        // rejects at once without a question.
        connect(OpslaanBitBtn, &QPushButton::clicked, this, [this] { OpslaanBitBtnClick(); });
        connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
        connect(ZoekenBitBtn, &QPushButton::clicked, this, [this] {
            // The holder keeps the lookup alive after show returns, so its fields can still be
            // read; the lookup goes when the lambda ends.
            auto lookup = ModalForms::create<TSampleLookupForm>();
            ModalForms::show(lookup.get());
            if (lookup->Geselecteerd)
                NummerEdit->setText(QString::number(lookup->GekozenNummer));
            // Runs whether or not a number was chosen, so focus comes back to the form after the
            // nested dialog.
            NummerEdit->setFocus();
        });
    }

    // Checks, asks, copies and closes, in that order. An empty name or a No returns early, with
    // the form still open and its result fields untouched.
    void OpslaanBitBtnClick()
    {
        if (NaamEdit->text().isEmpty()) {
            Prompts::information("U moet een naam invullen!");
            NaamEdit->setFocus();
            return;
        }
        if (!Prompts::yesNo("Wilt U " + NaamEdit->text() + " opslaan ?"))
            return;
        // The controls are copied before accept, so the fields are complete by the time the modal
        // call returns to the caller.
        Naam = NaamEdit->text();
        Bedrag = BedragEdit->value();
        Datum = DatumEdit->date();
        Opgeslagen = true;
        accept();
    }
};

struct Outcome {
    // Starts at -1, which is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a result
    // that was never set stands out.
    int result = -1;
    QString naam;
    double bedrag = 0;
    QDate datum;
    bool opgeslagen = false;
    QString nummer;
};

// What a caller of the form does: create without owner, show modally, read the public fields.
Outcome runSampleForm(QPointer<TSampleForm> *watch = nullptr)
{
    // The holder owns the form until this function returns. That is why the values are copied into
    // Outcome, and why a watching QPointer is null afterwards.
    auto form = ModalForms::create<TSampleForm>();
    if (watch)
        *watch = form.get();
    Outcome outcome;
    outcome.result = ModalForms::show(form.get());
    outcome.naam = form->Naam;
    outcome.bedrag = form->Bedrag;
    outcome.datum = form->Datum;
    outcome.opgeslagen = form->Opgeslagen;
    // Read from the control itself, since the form has no result field for the number; it is
    // filled in even when the form was cancelled.
    outcome.nummer = form->NummerEdit->text();
    return outcome;
}

} // namespace

TEST(ModalForms, TestDrivesTheFormAsAUserAndTheCallerReadsItsFields)
{
    PromptRecorder prompts;
    // The first click finds an empty name and gives the message; the second, after typing, gives
    // the question. The script has to list them in that order.
    prompts.expect(Prompts::Kind::Information, "U moet een naam invullen!")
        .expect(Prompts::Kind::YesNo, "Wilt U Jansen opslaan ?", Prompts::Answer::Yes);
    ModalFormScript forms;
    // This handler runs inside the other one: clicking ZoekenBitBtn there shows the lookup, which
    // is answered here with 17 before the click returns.
    forms.on<TSampleLookupForm>([](TSampleLookupForm &lookup) {
        lookup.Geselecteerd = true;
        lookup.GekozenNummer = 17;
        return QDialog::Accepted;
    });
    forms.on<TSampleForm>([](TSampleForm &form) {
        FormDriver::click(form, "OpslaanBitBtn"); // nothing typed yet: refused, form stays open
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(FormDriver::focusedName(), "NaamEdit");
        FormDriver::type(form, "NaamEdit", "Jansen");
        FormDriver::type(form, "BedragEdit", "12.5");
        FormDriver::type(form, "DatumEdit", "3-4-2024");
        FormDriver::click(form, "ZoekenBitBtn");
        EXPECT_EQ(FormDriver::focusedName(), "NummerEdit"); // the form is active again
        FormDriver::click(form, "OpslaanBitBtn");
        return QDialog::Rejected; // ignored: the form closed itself
    });

    QPointer<TSampleForm> watch;
    const Outcome outcome = runSampleForm(&watch);

    EXPECT_EQ(outcome.result, QDialog::Accepted);
    EXPECT_TRUE(outcome.opgeslagen);
    EXPECT_EQ(outcome.naam, "Jansen");
    EXPECT_DOUBLE_EQ(outcome.bedrag, 12.5);
    // The typed "3-4-2024" is read as day, month, year, so it means 3 April and not 4 March.
    EXPECT_EQ(outcome.datum, QDate(2024, 4, 3));
    EXPECT_EQ(outcome.nummer, "17");
    EXPECT_EQ(forms.timesShown<TSampleForm>(), 1);
    EXPECT_EQ(forms.timesShown<TSampleLookupForm>(), 1);
    // QPointer clears itself when its object is destroyed, so null here proves that the holder
    // deleted the form.
    EXPECT_TRUE(watch.isNull()) << "the form outlived its caller";
    EXPECT_EQ(prompts.shown().size(), 2u);
}

TEST(ModalForms, HandlerResultClosesAFormThatStayedOpen)
{
    ModalFormScript forms;
    bool wasShown = false;
    forms.on<TSampleForm>([&](TSampleForm &form) {
        wasShown = form.isVisible() && form.isModal();
        // 42 is no standard dialog code, so getting it back shows that the handler's value is
        // passed on unchanged.
        return 42;
    });
    QPointer<TSampleForm> watch;
    EXPECT_EQ(runSampleForm(&watch).result, 42);
    EXPECT_TRUE(wasShown);
    EXPECT_TRUE(watch.isNull());
}

TEST(ModalForms, AnsweredQuestionNoKeepsTheFormOpenUntilCancelled)
{
    PromptRecorder prompts;
    // Part of the text is enough to match: the full question is "Wilt U Pietersen opslaan ?".
    prompts.expect(Prompts::Kind::YesNo, "opslaan ?", Prompts::Answer::No);
    ModalFormScript forms;
    forms.on<TSampleForm>([](TSampleForm &form) {
        FormDriver::type(form, "NaamEdit", "Pietersen");
        FormDriver::click(form, "OpslaanBitBtn");
        EXPECT_TRUE(form.isVisible());
        FormDriver::click(form, "AnnulerenBitBtn");
        // The cancel click has already closed the form as rejected, so this value loses to the
        // form's own result.
        return QDialog::Accepted;
    });
    const Outcome outcome = runSampleForm();
    EXPECT_EQ(outcome.result, QDialog::Rejected);
    EXPECT_FALSE(outcome.opgeslagen);
    // The edit held "Pietersen", but the copy into Naam comes after the question, so a No leaves
    // it empty.
    EXPECT_EQ(outcome.naam, "");
}

TEST(ModalForms, WithoutHandlerTheFormRunsItsOwnEventLoop)
{
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::YesNo, "Wilt U Bakker opslaan ?", Prompts::Answer::Yes);
    ModalDialogAnswerer answerer;
    // With no form handler registered, show really runs the dialog. The step must therefore be
    // queued beforehand, because runSampleForm does not return until the dialog is closed.
    answerer.then([](QWidget &dialog) {
        FormDriver::type(dialog, "NaamEdit", "Bakker");
        FormDriver::type(dialog, "BedragEdit", "-7,25");
        FormDriver::click(dialog, "OpslaanBitBtn");
    });
    const Outcome outcome = runSampleForm();
    EXPECT_EQ(outcome.result, QDialog::Accepted);
    EXPECT_EQ(outcome.naam, "Bakker");
    // A decimal comma is accepted here ("-7,25" gives -7.25), just as the first test gets 12.5
    // from a decimal point.
    EXPECT_DOUBLE_EQ(outcome.bedrag, -7.25);
    EXPECT_EQ(answerer.answered(), 1);
}

TEST(ModalForms, HandlersAreMatchedByExactFormClassAndCanBeRemoved)
{
    ModalFormScript forms;
    forms.answer<TSampleLookupForm>(QDialog::Accepted);
    EXPECT_TRUE(ModalForms::hasHandler(typeid(TSampleLookupForm)));
    EXPECT_FALSE(ModalForms::hasHandler(typeid(TSampleForm)));
    TSampleLookupForm lookup;
    EXPECT_EQ(ModalForms::show(&lookup), QDialog::Accepted);
    // Removes the handler while the script object still exists, so the check below sees the effect
    // of this call and not of the script's end.
    ModalForms::unregisterHandler<TSampleLookupForm>();
    EXPECT_FALSE(ModalForms::hasHandler(typeid(TSampleLookupForm)));
}

TEST(ModalForms, NoFormIsShownOnceTheProgramIsEnding)
{
    ModalFormScript forms;
    forms.answer<TSampleLookupForm>(QDialog::Accepted);
    ProgramEnd::request();
    TSampleLookupForm lookup;
    // The registered answer would be Accepted. Rejected and a count of 0 show that the end of the
    // program is looked at before the handler.
    EXPECT_EQ(ModalForms::show(&lookup), QDialog::Rejected);
    EXPECT_EQ(forms.timesShown<TSampleLookupForm>(), 0);
}

TEST(FormDriver, ControlsAUserCouldNotUseFailTheTest)
{
    TSampleForm form;
    int saved = 0;
    QObject::connect(form.OpslaanBitBtn, &QPushButton::clicked, [&] { ++saved; });
    form.OpslaanBitBtn->setEnabled(false);
    form.NummerEdit->hide();
    // The macro passes only if the statement reports exactly one non-fatal failure containing the
    // given text, so the driver must say why it refused.
    EXPECT_NONFATAL_FAILURE(FormDriver::click(form, "OpslaanBitBtn"), "it is disabled");
    EXPECT_NONFATAL_FAILURE(FormDriver::type(form, "NummerEdit", "12"), "it is hidden");
    EXPECT_NONFATAL_FAILURE(FormDriver::click(form, "BestaatNietBitBtn"), "no control \"BestaatNietBitBtn\"");
    // The refused actions must also have had no effect: no click arrived and no text was typed.
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(form.NummerEdit->text(), "");
}

namespace
{
// A form that makes itself a child of another widget: the holder would delete it twice.
QWidget *adoptiveParent = nullptr;
class SelfParentingForm : public QDialog
{
public:
    // The parent comes from a global and not from an argument, so the argument types give no hint
    // of it and it has to be found on the finished object.
    SelfParentingForm() : QDialog(adoptiveParent) {}
};

// A form handed an object of the caller's (as a form is handed the caller's table).
class FormOverAnObject : public QDialog
{
public:
    // The object is only stored, neither owned nor passed to QDialog as parent, so it must outlive
    // the form.
    explicit FormOverAnObject(QObject *source) : source(source) {}
    QObject *source;
};
} // namespace

// Only a widget could become the form's parent; any other object is an argument like another.
static_assert(ModalForms::passesParent<QWidget *>);
// One widget pointer among the arguments is enough, in a later position and as a reference to a
// derived class too.
static_assert(ModalForms::passesParent<int, QDialog *&>);
// A literal nullptr counts as well, since it converts to a QWidget pointer.
static_assert(ModalForms::passesParent<std::nullptr_t>);
static_assert(!ModalForms::passesParent<QObject *>);
static_assert(!ModalForms::passesParent<const QObject *, int>);

TEST(ModalForms, AFormTakesANonWidgetObject)
{
    // Declared before the form, so it is destroyed after it and the stored pointer stays valid
    // throughout.
    QObject source;
    auto form = ModalForms::create<FormOverAnObject>(&source);
    EXPECT_EQ(form->source, &source);
    EXPECT_EQ(form->parent(), nullptr);
}

TEST(ModalForms, AFormWithAParentIsRefused)
{
    QWidget parent;
    adoptiveParent = &parent;
    EXPECT_THROW(ModalForms::create<SelfParentingForm>(), std::logic_error);
    // Shows that the same class is accepted without a parent, and keeps the global from pointing
    // at a destroyed widget after the test.
    adoptiveParent = nullptr;
    EXPECT_NO_THROW(ModalForms::create<SelfParentingForm>());
}
