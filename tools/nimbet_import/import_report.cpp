/*
 * Writes the tool's two texts for the user: the usage summary, with the formats it reads and each
 * option's default, and the closing summary of one import, taken from a filled-in ImportReport.
 * Both functions write to whatever stream the caller passes. Neither keeps state or depends on the
 * other.
 */
#include "tools/nimbet_import/import_report.h"

void PrintImportHelp(std::ostream& out) {
  // One literal built from adjacent strings, so the whole text goes out in a single insertion. The
  // defaults and exit statuses it names (20000 triangles, ja, 0 and 2) are only described here;
  // nothing in this file applies them.
  out << "Usage: nimbet-import MODEL [-o DIR] [--name NAME] [--max-triangles N] [--lang ja|en]\n"
         "                    [--no-motions]\n"
         "\n"
         "Turns a rigged model into a character folder that Nimbet.exe runs as it is: the scene\n"
         "data.glj, its messages data.glj.txt, the behaviour script message.xml and the textures.\n"
         "MODEL may be glTF (.gltf, .glb), VRM 0.x or 1.0 (.vrm), FBX, COLLADA (.dae), DirectX\n"
         ".x, OBJ or MMD (.pmx). Meshes, materials and textures, the skeleton with its skin,\n"
         "blend shapes (VRM expressions among them) and animation clips are carried over; the\n"
         "character is made to stand upright and fill the window as the default one does.\n"
         "\n"
         "  -o DIR              the folder to write (default: beside MODEL, named after it). An\n"
         "                      existing character there is replaced in one piece, keeping files\n"
         "                      the new one does not have; any other folder is left alone.\n"
         "  --name NAME         the character's name in what it says (default: the model's)\n"
         "  --max-triangles N   simplify the meshes to at most N triangles (default 20000)\n"
         "  --lang ja|en        the language of its words (default ja)\n"
         "  --no-motions        only the model's own clips; by default motions are made too:\n"
         "                      for a humanoid an idle with breathing and blinking, a greeting,\n"
         "                      the new-mail notice, random actions, reactions to clicks on its\n"
         "                      head, body, arms and legs, and talking; for other models a\n"
         "                      gentle idle and turns\n"
         "  -h, --help          this text\n"
         "  --version           the version of this tool\n"
         "\n"
         "Progress and errors go to standard error. The exit status is 0 when the folder was\n"
         "written and 2 when nothing was.\n";
}

void PrintImportReport(const ImportReport& report, const std::string& model,
                       const std::string& folder, std::ostream& out) {
  out << "Imported " << model << " (" << report.format << ") into " << folder << "\n"
      << "  meshes:       " << report.meshes << "\n"
      << "  triangles:    " << report.trianglesBefore;
  // The arrow appears only when simplifying changed the count. A model cut from 48000 to 20000
  // shows "48000 -> 20000", while an untouched one shows just "48000".
  if (report.trianglesAfter != report.trianglesBefore) out << " -> " << report.trianglesAfter;
  // The humanoid mark is added only when the report says so; the joint count is printed either
  // way.
  out << "\n"
      << "  joints:       " << report.joints << (report.humanoid ? " (humanoid)" : "") << "\n"
      << "  blend shapes: " << report.blendShapes << "\n"
      << "  textures:     " << report.textures << "\n"
      << "  actions:      " << report.clipActions << " from the model's clips, "
      << report.generatedActions << " made for it\n";
  // An import that left nothing out ends after the actions line, with no empty "dropped" heading.
  if (report.dropped.empty()) return;
  out << "  dropped:\n";
  // Each entry is already a worded sentence naming the mesh and what was left out. Entries are
  // printed as bullets in the order they were added.
  for (const std::string& line : report.dropped) out << "    - " << line << "\n";
}
