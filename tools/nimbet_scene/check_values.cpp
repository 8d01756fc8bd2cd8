// The values of a line as a pattern describes them: names and numbers read as tokens
// (check_tokens.cpp), a curve checked as the reader reads it (check_curves.cpp).
#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

std::vector<std::string> ReadValues(CheckState& state, std::string_view pattern) {
  std::vector<std::string> values;
  for (const char kind : pattern) {
    switch (kind) {
      case 'n':
        values.push_back(ReadNumber(state));
        break;
      case 's':
        values.push_back(ReadToken(state, kNodeNameLimit, "a name"));
        break;
      case 'm':
        values.push_back(ReadToken(state, kCameraNameLimit, "a name"));
        break;
      case 'l':
        values.push_back(ReadToken(state, kNameLimit, "a name"));
        break;
      case 'u':
        values.push_back(ReadToken(state, kUrlLimit, "an address"));
        break;
      case 'c':
        CheckCurve(state);
        values.emplace_back();
        break;
      default:
        break;
    }
  }
  return values;
}
