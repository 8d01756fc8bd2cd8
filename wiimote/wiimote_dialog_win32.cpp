#include "wiimote/wiimote_dialog_win32.h"

#include <array>
#include <string>

#include "viewer/number_text.h"
#include "wiimote/head_tracking_form.h"
#include "wiimote/wiimote_dialog_ids.h"

namespace {

// The dialog being shown and its window: the one dialog procedure finds its object here, since a
// modal dialog runs its own message loop until it ends.
Dialog* shownDialog = nullptr;
HWND shownWindow = nullptr;

void SetItemNumber(HWND dialog, int control, float number) {
  SetDlgItemTextA(dialog, control, NumberToText(number).c_str());
}

float GetItemNumber(HWND dialog, int control) {
  std::array<char, 1024> text{};
  GetDlgItemTextA(dialog, control, text.data(), static_cast<int>(text.size()) - 1);
  return TextToNumber(text.data());
}

}  // namespace

void Dialog::AddCommandHandler(std::uint16_t controlId, Handler handler, void* context) {
  handlers_.emplace(controlId, Entry{handler, context});
}

void Dialog::SetInitialisationHandler(Handler handler, void* context) {
  initialisation_ = {handler, context};
}

void Dialog::Run(HINSTANCE instance, HWND owner) {
  // The shown dialog's message loop still hands the owner its commands, so a second request can
  // arrive while it is open. A dialog run inside it would take over the one procedure's object
  // and leave the first unable to end: the open one comes to the front instead.
  if (shownDialog) {
    if (shownWindow) SetForegroundWindow(shownWindow);
    return;
  }
  shownDialog = this;
  DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId_), owner, DialogProc, 0);
  shownDialog = nullptr;
  shownWindow = nullptr;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  Dialog* dialog = shownDialog;
  if (!dialog) return FALSE;
  if (message == WM_INITDIALOG) {
    shownWindow = window;
    if (dialog->initialisation_.handler) {
      dialog->initialisation_.handler(window, 0, dialog->initialisation_.context);
    }
  } else if (message == WM_COMMAND) {
    const auto control = static_cast<std::uint16_t>(LOWORD(wParam));
    if (const auto found = dialog->handlers_.find(control); found != dialog->handlers_.end()) {
      found->second.handler(window, wParam, found->second.context);
    }
    if (control == IDOK || control == IDCANCEL) EndDialog(window, 0);
  }
  return FALSE;
}

// [SECTION] The head-tracking dialog

namespace {

// Each edit control writes its number into one field of the working copy.
template <float ViewerSettings::*field>
void ReadField(HWND dialog, WPARAM command, void* context) {
  auto* settings = static_cast<ViewerSettings*>(context);
  settings->*field = GetItemNumber(dialog, LOWORD(command));
}

}  // namespace

WiimoteDialog::WiimoteDialog(ViewerSettings& settings, WiiRemoteControlParamIF& params,
                             const ScreenInfo& screen)
    : Dialog(IDD_HEAD_TRACKING),
      targetSettings_(&settings),
      params_(&params),
      screen_(&screen) {
  SetInitialisationHandler(Initialise, this);
  AddCommandHandler(IDC_REMOTE_HEIGHT, ReadField<&ViewerSettings::distance_height_wiimote>,
                    &settingsCopy_);
  AddCommandHandler(IDC_REMOTE_DEPTH, ReadField<&ViewerSettings::distance_depth_wiimote>,
                    &settingsCopy_);
  AddCommandHandler(IDC_REMOTE_ANGLE, ReadField<&ViewerSettings::angle_wiimote>, &settingsCopy_);
  AddCommandHandler(IDC_LED_DISTANCE, ReadField<&ViewerSettings::distance_leds_wiimote>,
                    &settingsCopy_);
  AddCommandHandler(
      IDC_DISPLAY_HEIGHT_MM,
      [](HWND dialog, WPARAM command, void* context) {
        auto* self = static_cast<WiimoteDialog*>(context);
        ReadField<&ViewerSettings::height_display_wiimote>(dialog, command, &self->settingsCopy_);
        UpdateSizeTexts(dialog, *self->screen_, self->settingsCopy_.height_display_wiimote);
      },
      this);
  AddCommandHandler(
      IDOK,
      [](HWND, WPARAM, void* context) {
        auto* self = static_cast<WiimoteDialog*>(context);
        ApplyHeadTrackingSettings(self->settingsCopy_, *self->targetSettings_, *self->params_);
      },
      this);
}

void WiimoteDialog::Initialise(HWND dialog, WPARAM, void* context) {
  auto* self = static_cast<WiimoteDialog*>(context);
  self->settingsCopy_ = *self->targetSettings_;
  // Copied first: each number set below comes back at once as a change of its edit control.
  const ViewerSettings values = self->settingsCopy_;
  SetItemNumber(dialog, IDC_DISPLAY_HEIGHT_MM, values.height_display_wiimote);
  SetItemNumber(dialog, IDC_REMOTE_HEIGHT, values.distance_height_wiimote);
  SetItemNumber(dialog, IDC_REMOTE_DEPTH, values.distance_depth_wiimote);
  SetItemNumber(dialog, IDC_REMOTE_ANGLE, values.angle_wiimote);
  SetItemNumber(dialog, IDC_LED_DISTANCE, values.distance_leds_wiimote);
  UpdateSizeTexts(dialog, *self->screen_, values.height_display_wiimote);
}

void WiimoteDialog::UpdateSizeTexts(HWND dialog, const ScreenInfo& screen,
                                    float displayHeightMm) {
  const SizeTexts texts = MakeSizeTexts(screen, displayHeightMm);
  SetDlgItemTextA(dialog, IDC_SCREEN_WIDTH, texts.screenWidth.c_str());
  SetDlgItemTextA(dialog, IDC_SCREEN_HEIGHT, texts.screenHeight.c_str());
  SetDlgItemTextA(dialog, IDC_DISPLAY_WIDTH_MM, texts.displayWidth.c_str());
  SetDlgItemTextA(dialog, IDC_WINDOW_WIDTH, texts.windowWidth.c_str());
  SetDlgItemTextA(dialog, IDC_WINDOW_HEIGHT, texts.windowHeight.c_str());
  SetDlgItemTextA(dialog, IDC_WINDOW_WIDTH_MM, texts.windowWidthMm.c_str());
  SetDlgItemTextA(dialog, IDC_WINDOW_HEIGHT_MM, texts.windowHeightMm.c_str());
}
