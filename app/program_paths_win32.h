// Where the running program is and where it works, in the system's wide form.
#pragma once

#include <string>

// The running program's full path; empty when the system cannot give it.
std::wstring ProgramPath();

// The working directory; empty when the system cannot give it.
std::wstring CurrentDirectory();
