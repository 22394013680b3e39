#pragma once
// The toasts: short messages that pop up over everything and vanish by themselves.
#include <string>

#include "platform/core/Component.h"

class PromptSlot;

/// The toast maker on "Canvas/Prompt". Every Show makes a new toast from the toast template
/// under this object, so several toasts may overlap, each on its own timing.
class Prompt : public plat::Component {
 public:
  static constexpr const char* kPath = "Canvas/Prompt";
  /// The scene's Prompt, found on first use and cached until the scene ends; nullptr when absent.
  static Prompt* Instance();

  /// Template of one toast.
  std::string slotTemplate = "Prefabs/Prompt/PromptSlot";

  /// Shows `content` in a new toast; nullptr (logged) when the template is missing.
  PromptSlot* Show(const std::string& content);
  /// Shows the language text `textId` (the toast texts are 20003–20012).
  PromptSlot* ShowText(int textId);
};
