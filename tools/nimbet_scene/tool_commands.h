// The command line of nimbet-scene: the arguments after the program name in, the exit status
// out; results go to out, errors and usage mistakes to err. main() only hands these over.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFindings = 1;  // check found problems; pack or unpack refused a line
inline constexpr int kExitTrouble = 2;  // a usage mistake, or a file that cannot be read or written

int RunSceneTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
