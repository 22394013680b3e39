#pragma once
// A component that writes every lifecycle callback it gets into a shared journal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace core_test {

using Journal = std::vector<std::string>;

/// Logs "<label>.<Callback>" for each callback; optional hooks run inside Update and others.
class Recorder : public plat::Component {
 public:
  Recorder(std::shared_ptr<Journal> j, std::string label)
      : j_(std::move(j)), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy();
  }
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

 private:
  void Note(const char* what) { j_->push_back(label_ + "." + what); }
  std::shared_ptr<Journal> j_;
  std::string label_;
};

/// Counts the entries of a journal equal to `entry`.
inline int Count(const Journal& j, const std::string& entry) {
  int n = 0;
  for (auto& e : j) n += e == entry;
  return n;
}

}  // namespace core_test
