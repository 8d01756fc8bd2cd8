// make_character FOLDER: writes the default character into FOLDER.
#include <iostream>
#include <stdexcept>

#include "tools/make_character/character_folder.h"
#include "tools/make_character/default_character.h"

int main(int argc, char** argv) {
  // Exit codes: 2 for wrong arguments, 1 for a failed write or a text without a Shift-JIS form, 0
  // on success.
  if (argc != 2) {
    std::cerr << "usage: make_character FOLDER\n"
                 "Writes the default Nimbet character (data.glj, its message file, message.xml,\n"
                 "textures and sounds) into FOLDER.\n";
    return 2;
  }
  try {
    // An empty string from the folder writer means success; any other text is the error to print.
    const std::string error = WriteCharacterFolder(*BuildDefaultCharacter(), argv[1]);
    if (!error.empty()) {
      std::cerr << "make_character: " << error << "\n";
      return 1;
    }
  } catch (const std::logic_error& mistake) {
    std::cerr << "make_character: " << mistake.what() << "\n";
    return 1;
  }
  return 0;
}
