#pragma once

#include <QString>
#include <gtest/gtest.h>

class QWidget;

// Whether a control shows its whole text at the size it has now, measured as Qt draws it.
namespace WholeText
{

// The line edit's text is as wide as the room inside its frame at most.
testing::AssertionResult ofLineEdit(QWidget &form, const QString &name);
// The grid's column of this heading is as wide as the heading's text and the header's margins.
testing::AssertionResult ofHeading(QWidget &form, const QString &gridName, const QString &heading);

} // namespace WholeText
