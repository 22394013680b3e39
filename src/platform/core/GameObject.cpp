/*
 * Keeps the object tree and delivers lifecycle callbacks as objects are activated, moved and
 * destroyed. Parents own their children through shared pointers while children point back with raw
 * ones, so parent_ must be cleared when a parent goes away first. Callbacks may change the tree at
 * any moment, so the loops that run them work on copies, and the awake and enabled flags are set
 * before their callback. Destruction sends OnDisable from the top down, then OnDestroy from the
 * bottom up, and only then takes the tree apart.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/store/Log.h"

namespace plat {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children outliving this object (held by a handle) must not point back at it.
  for (auto& ch : children_) {
    ch->parent_ = nullptr;
    ch->transform_.Invalidate();
  }
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  scene_.NotifyLayerChanged(*this);
}

bool GameObject::activeInHierarchy() const {
  if (destroyed_) return false;
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  scene_.NoteStructureChanged();
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  // Switching on an object under an inactive parent changes only its own flag: was and now are
  // both false, and the callbacks come when the parent is activated.
  if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool active) {
  // A callback may drop the last other reference to this object.
  auto keep = shared_from_this();
  if (!active) ++deactivations_;
  auto comps = components_;  // callbacks may add or remove components
  for (auto& c : comps) {
    // A callback that switches the object back has already run a nested pass with the new state,
    // so this outdated one must stop.
    if (destroyed_ || activeInHierarchy() != active) return;
    if (c->destroyed_) continue;
    if (active) {
      if (!c->awoken_) {
        c->awoken_ = true;
        Component::Call(*c, &Component::Awake, "Awake");
      }
      // Checked again because Awake may have disabled or destroyed the component, deactivated the
      // object, or caused OnEnable itself through SetEnabled.
      if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        Component::Call(*c, &Component::OnEnable, "OnEnable");
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Component::Call(*c, &Component::OnDisable, "OnDisable");
    }
  }
  if (destroyed_ || activeInHierarchy() != active) return;
  scene_.NotifyActiveChanged(*this, active);
  auto kids = children_;
  // The copy may be out of date, so children moved away meanwhile are skipped. A child switched
  // off itself was inactive before and stays so, with its whole branch.
  for (auto& k : kids)
    if (k->parent_ == this && k->activeSelf_ && !k->destroyed_) k->PropagateActive(active);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_ || destroyed_) return;
  if (parent && parent->destroyed()) {
    Log::Error("SetParent: " + path() + " cannot move under a destroyed object");
    return;
  }
  if (parent && &parent->scene_ != &scene_) {
    Log::Error("SetParent: " + path() + " cannot move to another scene's object " + parent->path());
    return;
  }
  // Starts at the new parent, so it also rejects the object itself. A loop in the tree would keep
  // upward walks such as path() from ending.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: " + path() + " cannot become a child of its own descendant");
      return;
    }
  // The old list may hold the last reference; without this one the erase below could free the
  // object before it is in the new list.
  auto self = shared_from_this();
  scene_.NoteStructureChanged();
  bool was = activeInHierarchy();
  auto& from = parent_ ? parent_->children_ : scene_.roots_;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = parent;
  (parent ? parent->children_ : scene_.roots_).push_back(self);
  transform_.Invalidate();
  bool now = activeInHierarchy();
  if (was != now) PropagateActive(now);
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (auto& ch : children_)
    if (ch->name_ == name && !ch->destroyed_) return ch.get();
  return nullptr;
}

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    // Empty parts are skipped, so "a//b" and "/a/b/" both find what "a/b" finds, while "" and "/"
    // stay at the start and give nullptr.
    if (!part.empty()) cur = cur->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  components_.push_back(c);
  scene_.NoteStructureChanged();
  if (destroyed_ || tearingDown_ || !activeInHierarchy()) return;  // Awake waits for activation
  c->awoken_ = true;
  Component::Call(*c, &Component::Awake, "Awake");
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && activeInHierarchy()) {
    c->enabledCalled_ = true;
    Component::Call(*c, &Component::OnEnable, "OnEnable");
  }
}

void GameObject::DisableTree() {
  auto comps = components_;
  for (auto& c : comps)
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Component::Call(*c, &Component::OnDisable, "OnDisable");
    }
  auto kids = children_;
  for (auto& k : kids) k->DisableTree();
}

void GameObject::DestroyTree() {
  auto kids = children_;
  // Children go first, so a parent's OnDestroy finds them destroyed but still attached; DestroyNow
  // clears the lists afterwards.
  for (auto& k : kids) k->DestroyTree();
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    if (c->enabledCalled_) {  // enabled again by a callback during teardown
      c->enabledCalled_ = false;
      Component::Call(*c, &Component::OnDisable, "OnDisable");
    }
    // A component whose object was never active got no Awake, so it gets no OnDestroy either.
    if (c->awoken_) Component::Call(*c, &Component::OnDestroy, "OnDestroy");
    // Set after OnDestroy, because a destroyed component no longer reaches the scheduler and the
    // callback could not cancel its calls.
    c->destroyed_ = true;
  }
  destroyed_ = true;
  scene_.NotifyDestroyed(*this);
}

void GameObject::DestroyNow() {
  if (destroyed_ || tearingDown_) return;
  scene_.NoteStructureChanged();
  auto self = shared_from_this();
  std::vector<std::shared_ptr<GameObject>> tree{self};
  // The list grows while it is walked, which collects every level below. The index stays valid
  // when insert reallocates; an iterator would not.
  for (size_t i = 0; i < tree.size(); ++i)
    tree.insert(tree.end(), tree[i]->children_.begin(), tree[i]->children_.end());
  // The whole tree is marked before the first callback, so a DestroyNow call on any of these
  // objects from inside one returns at once.
  for (auto& o : tree) o->tearingDown_ = true;
  DisableTree();
  DestroyTree();
  // Detach: once nobody holds the object its handles (and its children's) expire.
  auto& from = parent_ ? parent_->children_ : scene_.roots_;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = nullptr;
  transform_.Invalidate();
  for (auto& o : tree) {
    for (auto& ch : o->children_) {
      ch->parent_ = nullptr;
      ch->transform_.Invalidate();
    }
    // Turns ownership round: the component now keeps its object alive. Clearing components_ below
    // is what prevents the two from holding each other forever.
    for (auto& c : o->components_) c->ownerKeep_ = o;
    o->children_.clear();
    o->components_.clear();
  }
}

void GameObject::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  scene_.NoteStructureChanged();
  // Keeps the component alive through its callbacks and the erase, which may drop the last other
  // reference.
  auto keep = c.shared_from_this();
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    Component::Call(c, &Component::OnDisable, "OnDisable");
  }
  if (c.awoken_) Component::Call(c, &Component::OnDestroy, "OnDestroy");
  c.destroyed_ = true;
  c.ownerKeep_ = shared_from_this();
  components_.erase(std::remove(components_.begin(), components_.end(), keep), components_.end());
}

}  // namespace plat
