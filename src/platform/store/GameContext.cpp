#include "platform/store/GameContext.h"

#include <atomic>
#include <utility>

namespace plat {

GameContext::~GameContext() {
  if (current_ == this) current_ = nullptr;
  // Newest first: a part made later may refer to one made before it.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) parts_[*it].reset();
}

namespace {
std::shared_ptr<GameContext>& PrimarySlot() {
  // Never destroyed: parts of it may still be reached by other statics' destructors at exit.
  static auto* primary = new std::shared_ptr<GameContext>(std::make_shared<GameContext>());
  return *primary;
}
}  // namespace

const std::shared_ptr<GameContext>& GameContext::Primary() { return PrimarySlot(); }

std::shared_ptr<GameContext> GameContext::ReplacePrimary(std::shared_ptr<GameContext> context) {
  if (!context) context = std::make_shared<GameContext>();
  return std::exchange(PrimarySlot(), std::move(context));
}

size_t GameContext::NextId() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace plat
