// nimbet-scene: see tool_help.cpp for what it does.
#include <iostream>
#include <string>
#include <vector>

#include "tools/nimbet_scene/tool_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunSceneTool(arguments, std::cout, std::cerr);
}
