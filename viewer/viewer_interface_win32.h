// The viewer as the other subsystems see it: 42 accessors to the one process-wide viewer's state,
// in one fixed slot order. Where an accessor comes twice, the second serves read-only callers.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "viewer/scene_options.h"
#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"
#include "viewer/window_geometry.h"

// These are only named here, because the accessors pass them by reference or pointer; a caller
// that uses their members needs their full definitions.
class ActionSequencer;
class CharacterModel;
class CTextMessageWin;
class FeedReader;
class MyDropTarget;
class SoundTable;
class WiiRemoteControl;

// Every member but the destructor is pure virtual, and declaration order sets slot order. Adding,
// removing or moving an accessor changes the layout that every implementation and caller is built
// against.
class NimbetViewerIF {
 public:
  virtual HINSTANCE GetInstance() = 0;
  virtual HWND GetMainWindow() = 0;
  virtual WiiRemoteControl& GetWiiRemote() = 0;
  virtual const WiiRemoteControl& GetWiiRemote() const = 0;
  virtual CTextMessageWin& GetBalloon() = 0;
  virtual ViewerSettings& GetSettings() = 0;
  virtual const ViewerSettings& GetSettings() const = 0;
  virtual bool IsMenuOpen() = 0;
  virtual ScreenPoint& GetWindowPosition() = 0;
  virtual ScreenInfo& GetScreenInfo() = 0;
  virtual const ScreenInfo& GetScreenInfo() const = 0;
  virtual SceneOptions& GetSceneOptions() = 0;
  virtual const SceneOptions& GetSceneOptions() const = 0;
  // This returns the stored string itself, so a caller can change the message in place as well as
  // through SetPendingMessage and ClearPendingMessage.
  virtual std::string& GetPendingMessage() = 0;
  virtual void SetPendingMessage(const std::string& message) = 0;
  virtual void ClearPendingMessage() = 0;
  virtual std::int32_t GetPendingMessageSeconds() = 0;
  virtual void SetPendingMessageSeconds(std::int32_t seconds) = 0;
  virtual std::int32_t GetPendingMessageDeadline() = 0;
  virtual void SetPendingMessageDeadline(std::int32_t deadline) = 0;
  virtual bool IsLoading() = 0;
  virtual void SetLoading(bool loading) = 0;
  virtual std::int32_t GetLoadProgress() = 0;
  virtual void SetLoadProgress(std::int32_t percent) = 0;
  virtual CharacterModel& GetCharacterModel() = 0;
  virtual const CharacterModel& GetCharacterModel() const = 0;
  virtual ActionSequencer& GetSequencer() = 0;
  virtual const ActionSequencer& GetSequencer() const = 0;
  virtual SoundTable& GetSoundTable() = 0;
  virtual const SoundTable& GetSoundTable() const = 0;
  virtual MyDropTarget* GetDropTarget() = 0;  // of the current character window; null without
  virtual const MyDropTarget* GetDropTarget() const = 0;
  virtual FeedReader& GetFeedReader() = 0;
  virtual const FeedReader& GetFeedReader() const = 0;
  virtual std::string& GetFeedUrl() = 0;
  virtual void SetFeedUrl(const std::string& url) = 0;
  // Writes through the returned array change the translation without going through
  // SetViewTranslation.
  virtual std::array<float, 3>& GetViewTranslation() = 0;
  virtual void SetViewTranslation(const std::array<float, 3>& translation) = 0;
  virtual float GetObjectPitch() = 0;
  virtual float GetObjectYaw() = 0;
  virtual void SetObjectPitch(float degrees) = 0;
  virtual void SetObjectYaw(float degrees) = 0;

 protected:
  // Being protected, it makes a delete through a NimbetViewerIF pointer fail to compile.
  ~NimbetViewerIF() = default;  // the viewer lives for the whole process; nobody deletes it
};

// All the accessors above are reached through the pointer this returns.
NimbetViewerIF* GetViewer();
