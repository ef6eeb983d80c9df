/*
 * Shows an information window with a picture painted at run time, a read-only notice and one
 * button. The constructor does the work: it stacks the three widgets in a column, then sizes and
 * centres the window. The notice comes from a static function, so it can be read without making
 * the window.
 */
#include "shell/crs.h"

#include "platform/ui/HelpContext.h"
#include "shell/MainMenuTree.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

// The program's own picture, drawn rather than loaded so that the window needs no file.
QPixmap programPicture()
{
    // A QPixmap needs a running QGuiApplication, so this must not be called from a static
    // initialiser.
    QPixmap picture(360, 90);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, picture.width(), 0);
    gradient.setColorAt(0, QColor(0x00, 0x00, 0x80));
    gradient.setColorAt(1, QColor(0x30, 0x60, 0xc0));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Sans"), 22, QFont::Bold);
    painter.setFont(title);
    // The title box covers rows 10 to 53 and the subtitle box starts at 54, so the boxes do not
    // overlap. The subtitle box ends at 18 + 340 = 358, inside the width of 360.
    painter.drawText(QRect(16, 10, 340, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Orvicon Rovena"));
    QFont subtitle(QStringLiteral("Sans"), 10);
    painter.setFont(subtitle);
    painter.drawText(QRect(18, 54, 340, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Tweewielerbedrijf - administratie en kassa"));
    return picture;
}

} // namespace

QString TCopyrightsForm::copyrightText()
{
    // Each paragraph is one long line, broken only at the \n marks, so the text box can wrap it to
    // its own width.
    return QStringLiteral("Orvicon Rovena versie 7.7.12\n"
                          "\n"
                          "Copyright \u00a9 Orvicon. Alle rechten voorbehouden.\n"
                          "\n"
                          "Dit programma is auteursrechtelijk beschermd. Niets uit dit programma "
                          "mag zonder voorafgaande schriftelijke toestemming van Orvicon worden "
                          "verveelvoudigd, gewijzigd of openbaar gemaakt.\n"
                          "\n"
                          "Het gebruik van dit programma is alleen toegestaan onder de voorwaarden "
                          "van de licentie die bij het programma is geleverd.");
}

// CustomizeWindowHint with only the title hint leaves out the usual title bar buttons. The window
// is left through its own button or with Escape, which QDialog handles.
TCopyrightsForm::TCopyrightsForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CopyrightsForm"));
    setWindowTitle(QStringLiteral("Copyrights"));
    setHelpContext(this, MainWindowHelpContext);
    // Closing only hides the window; it lives on until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *layout = new QVBoxLayout(this);
    PictureLabel = new QLabel(this);
    PictureLabel->setObjectName(QStringLiteral("PictureLabel"));
    PictureLabel->setPixmap(programPicture());
    PictureLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(PictureLabel);

    CopyrightMemo = new QPlainTextEdit(this);
    CopyrightMemo->setObjectName(QStringLiteral("CopyrightMemo"));
    CopyrightMemo->setReadOnly(true);
    CopyrightMemo->setPlainText(copyrightText());
    CopyrightMemo->setMinimumHeight(150);
    // Stretch 1 gives the text the height that the picture and the button leave over.
    layout->addWidget(CopyrightMemo, 1);

    CloseButton = new QPushButton(QStringLiteral("&Lzfccxw"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(CloseButton, 0, Qt::AlignHCenter);

    resize(400, 330);
    // Has to follow resize, since rect() supplies the size. On a free area of 1920 by 1040 at 0,0
    // the centres are 959,519 and 199,164, so the window moves to 760,355. Without a primary
    // screen the position is left to the window system.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}
