/*
 * Compares the width of a text in the control's own font with the room its style leaves, and names
 * both widths when the text does not fit. A control that cannot be found is a failure, so a
 * renamed one does not pass unnoticed. The sizes are those of the moment, so the form must have
 * been laid out before the call.
 */
#include "support/WholeText.h"

#include "support/FormDriver.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

namespace WholeText
{

testing::AssertionResult ofLineEdit(QWidget &form, const QString &name)
{
    auto *edit = FormDriver::find<QLineEdit>(form, name);
    if (!edit)
        return testing::AssertionFailure() << "no line edit " << name.toStdString();
    // The room QLineEdit draws its text in: its style's contents, less its text margins and the two
    // pixels it keeps on either side.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // The style takes the frame off the contents by this width, so an edit without a frame must
    // give 0.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect room =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
    // Contents of 104 px without text margins leave 100 px for the text.
    const int has = room.width() - 2 * 2;
    const int needs = edit->fontMetrics().horizontalAdvance(edit->text());
    if (needs <= has)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << name.toStdString() << " shows " << has << " px of the " << needs
                                       << " px of \"" << edit->text().toStdString() << "\"";
}

testing::AssertionResult ofHeading(QWidget &form, const QString &gridName, const QString &heading)
{
    auto *grid = FormDriver::find<QTableView>(form, gridName);
    if (!grid || !grid->model())
        return testing::AssertionFailure() << "no grid " << gridName.toStdString();
    QHeaderView *header = grid->horizontalHeader();
    for (int i = 0; i < header->count(); ++i) {
        // The first column with this heading decides; a later one of the same name is not
        // measured.
        if (grid->model()->headerData(i, Qt::Horizontal).toString() != heading)
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The margin counts on both sides: a text of 60 px with a margin of 4 needs 68.
        const int needs = header->fontMetrics().horizontalAdvance(heading) + 2 * margin;
        // A hidden column has size 0, so its heading is reported as not fitting.
        const int has = header->sectionSize(i);
        if (needs <= has)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << gridName.toStdString() << "'s \"" << heading.toStdString()
                                           << "\" needs " << needs << " px in a column of " << has;
    }
    return testing::AssertionFailure() << gridName.toStdString() << " has no heading \"" << heading.toStdString()
                                       << "\"";
}

} // namespace WholeText
