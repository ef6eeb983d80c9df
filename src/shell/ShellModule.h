#pragma once

// The shell as one subsystem of the program: the tables whose records it keeps (company, access
// rights, staff, system data, invoice layout and texts), the forms it puts behind the main menu,
// and the main window's log-in. The program's composition root calls it once, before the data
// module opens; a second call changes nothing.
namespace ShellModule
{
void declare();
} // namespace ShellModule
