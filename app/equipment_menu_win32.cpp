#include "app/equipment_menu_win32.h"

#include "app/equipment_menu.h"
#include "app/nimbet_viewer_win32.h"
#include "win32/text_win32.h"

namespace {

// The costume submenu's place in the popup menu, after Play, Stop and the frame rates.
constexpr int kEquipmentPosition = 3;

void EquipmentCommand(int id, bool, NimbetViewer& viewer) {
  CharacterModel& model = viewer.render.model;
  if (EquipmentCategory* root = model.equipmentRoot()) ChooseEquipment(*root, id, model.meshes);
}

// Submenus are found by their path from the popup menu; the costume submenu is [3].
class PopupEquipmentMenu final : public EquipmentMenuSink {
 public:
  explicit PopupEquipmentMenu(NimbetViewer& viewer) : viewer_(viewer) {}

  void AddItem(const MenuPath& path, std::int32_t commandId, const std::string& text,
               bool checked) override {
    MenuCommands& popup = viewer_.popupMenu;
    HMENU submenu = popup.FindSubmenu(path);
    if (!submenu) return;
    InsertCommandItem(submenu, commandId, text);
    popup.RegisterCommand(commandId, EquipmentCommand, viewer_);
    if (checked) popup.SetChecked(commandId, true);
  }

  void AddSubmenu(const MenuPath& path, int position, const std::string& text) override {
    InsertSubmenu(viewer_.popupMenu.FindSubmenu(path), position, text);
  }

  // The new submenu belongs to its menu from here on and is destroyed with it.
  static void InsertSubmenu(HMENU menu, int position, const std::string& text) {
    if (!menu) return;
    InsertMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                reinterpret_cast<UINT_PTR>(CreatePopupMenu()), WidenShiftJis(text).c_str());
  }

 private:
  NimbetViewer& viewer_;
};

}  // namespace

void AddEquipmentMenu(NimbetViewer& viewer) {
  EquipmentCategory* root = viewer.render.model.equipmentRoot();
  if (!root || !viewer.popupMenu.menu()) return;
  PopupEquipmentMenu::InsertSubmenu(viewer.popupMenu.menu(), kEquipmentPosition, root->name);
  PopupEquipmentMenu menu(viewer);
  FillEquipment({kEquipmentPosition}, *root, 0, menu);
}
