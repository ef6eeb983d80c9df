#pragma once

class QWidget;

// Makes Enter move the focus to the next control of a form, as Tab does, and (when asked)
// Shift+Enter to the previous one. Buttons, grids and multi-line text keep their own Enter.
// The helper lives as a child of the form.
namespace EnterNavigation
{

void install(QWidget *form, bool shiftEnterBack);

} // namespace EnterNavigation
