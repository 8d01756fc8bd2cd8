// Head tracking in the window cycle: the remote connected at each window turn when the setting
// asks for it, disconnected at the turn's end, and the two commands of the tray menu's command
// table: switching it on or off and its settings dialog.
#pragma once

class NimbetViewer;

// Hands the saved parameters to head tracking and, when it is switched on, connects the remote;
// without one it says so and switches head tracking off.
void ConnectHeadTrackingAtStart(NimbetViewer& viewer);
void DisconnectHeadTracking(NimbetViewer& viewer);

// The menu commands, with the handler signature of MenuCommands.
void HeadTrackingCommand(int commandId, bool checked, NimbetViewer& viewer);
void HeadTrackingDialogCommand(int commandId, bool checked, NimbetViewer& viewer);
