/*
 * Keeps a tree of objects and drives their components through the fixed, frame and late phases.
 * Each phase runs from a cached list that is rebuilt only when the structure version has moved on,
 * so a change to what should run has to be counted through NoteStructureChanged. The lists hold
 * weak handles, and an entry is locked and checked again just before its callback, which lets
 * callbacks destroy or disable things mid-run. Destroy only queues a request for FlushDestroyed,
 * while End tears down the tree before it notifies the systems and runs the end callbacks.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/store/Log.h"

namespace plat {

Scene::Scene(std::string name) : name_(std::move(name)), context_(&GameContext::Current()) {}

Scene::~Scene() {
  if (!ended_) End();
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  NoteStructureChanged();
  if (parent && (&parent->scene() != this || parent->destroyed())) {
    Log::Warning("CreateObject: parent of " + name + " is gone or in another scene; made a root");
    parent = nullptr;
  }
  // The roots or children vector holds the owning reference; parent_ and the returned pointer are
  // raw and do not keep the object alive.
  auto obj = std::make_shared<GameObject>(*this, name);
  obj->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(obj);
  return obj.get();
}

GameObject* Scene::Find(const std::string& path) const {
  size_t start = path.find_first_not_of('/');
  if (start == std::string::npos) return nullptr;
  // For "/Mgrs/GameMgr", start is 1 and slash is 5, so first is "Mgrs" and "GameMgr" is looked up
  // below it.
  size_t slash = path.find('/', start);
  std::string first = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                    : slash - start);
  for (auto& r : roots_) {
    if (r->name() != first || r->destroyed()) continue;
    if (slash == std::string::npos) return r.get();
    // Root names may repeat, so a miss under one root goes on to the next.
    if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->destroying()) return;
  // The flag makes a second request for the same object a no-op.
  obj->pendingDestroy_ = true;
  obj->scene().pendingDestroy_.push_back(obj->weak_from_this());  // its own scene flushes it
}

void Scene::DestroyImmediate(GameObject* obj) {
  if (obj) obj->DestroyNow();
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyed() || !c->owner_) return;
  // Components carry no pending flag, so one may be queued twice; the flush skips it once it is
  // destroyed.
  c->owner_->scene().pendingComponentDestroy_.push_back(c->weak_from_this());
}

void Scene::DestroyImmediate(Component* c) {
  if (c && c->owner_) c->owner_->DestroyComponentNow(*c);
}

void Scene::FlushDestroyed() {
  // Destroy callbacks may ask for more destructions; those run in this flush too, up to a
  // bound so that a callback that always destroys something cannot hang the frame.
  for (int pass = 0; pass < 16 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty());
       ++pass) {
    // Moving the queue out first sends requests made by callbacks to the next pass instead of
    // growing the vector being iterated.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& w : comps)
      if (auto c = w.lock(); c && !c->destroyed() && c->owner_) c->owner_->DestroyComponentNow(*c);
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : objs)
      if (auto o = w.lock()) o->DestroyNow();
  }
}

std::vector<Scene::Entry> Scene::Snapshot() const {
  std::vector<Entry> out;
  std::vector<GameObject*> stack;
  // Pushed in reverse so that the stack pops roots, and later children, in their stored order.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping here also drops the whole subtree, so activeSelf is enough and no walk up the
    // parents is needed.
    if (!o->activeSelf() || o->destroyed()) continue;
    for (auto& c : o->components_)
      if (c->enabled() && !c->destroyed()) out.push_back({o->weak_from_this(), c});
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  return out;
}

void Scene::RunStarts(const std::vector<Entry>& entries) {
  for (auto& e : entries) {
    auto o = e.obj.lock();
    auto c = e.comp.lock();
    if (!o || !c || c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so a nested run triggered from Start cannot start the component again.
    c->started_ = true;
    Component::Call(*c, &Component::Start, "Start");
  }
}

void Scene::RunPhase(const std::vector<Entry>& entries, void (Component::*fn)(),
                     const char* phase) {
  for (auto& e : entries) {
    auto o = e.obj.lock();  // keeps the object alive while its component runs
    auto c = e.comp.lock();
    // LateUpdate runs no Starts, so a component added during Update is passed over here until a
    // later fixed step or update starts it.
    if (!o || !c || !c->started_ || !c->isActiveAndEnabled()) continue;
    Component::Call(*c, fn, phase);
  }
}

void Scene::RefreshPhases() {
  // The versions begin at 1 and 0, so the first call always builds the lists.
  if (phasesVersion_ == structureVersion_) {
    // Only Start can change without a structure change: drop the started ones.
    if (!startList_.empty())
      std::erase_if(startList_, [](const Entry& e) {
        auto c = e.comp.lock();
        return !c || c->started_;
      });
    return;
  }
  fixedList_.clear();
  updateList_.clear();
  lateList_.clear();
  startList_.clear();
  for (auto& e : Snapshot()) {
    auto c = e.comp.lock();
    if (!c->started_) startList_.push_back(e);
    if (c->phases_ & Component::kFixedUpdate) fixedList_.push_back(e);
    if (c->phases_ & Component::kUpdate) updateList_.push_back(e);
    if (c->phases_ & Component::kLateUpdate) lateList_.push_back(e);
  }
  phasesVersion_ = structureVersion_;
}

void Scene::RunListed(const std::vector<Entry>& list, void (Component::*fn)(), const char* phase,
                      bool withStarts) {
  // `list` refers to one of the member lists, so this refresh must come before the copy into
  // `run`.
  RefreshPhases();
  // Copies: callbacks may change the tree and so the lists. The copies are kept between runs
  // so that a step allocates nothing; a nested run of the same scene makes its own.
  std::vector<Entry> ownRun, ownStarts;
  std::vector<Entry>& run = running_ ? ownRun : runScratch_;
  std::vector<Entry>& starts = running_ ? ownStarts : startScratch_;
  ++running_;
  run = list;
  // startList_ covers all phases: a fixed step can start a component that only overrides Update.
  if (withStarts && !startList_.empty()) {
    starts = startList_;
    RunStarts(starts);
    starts.clear();
  }
  RunPhase(run, fn, phase);
  run.clear();
  --running_;
}

void Scene::FixedStep(double dt) {
  if (ended_) return;
  // Indexed because a step may create a system, which appends to systemOrder_ and would invalidate
  // iterators.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(dt);
  RunListed(fixedList_, &Component::FixedUpdate, "FixedUpdate", true);
}

void Scene::Update() {
  if (ended_) return;
  RunListed(updateList_, &Component::Update, "Update", true);
}

void Scene::LateUpdate() {
  if (ended_) return;
  RunListed(lateList_, &Component::LateUpdate, "LateUpdate", false);
}

void Scene::End() {
  if (ended_) return;
  // Set first, so a callback that calls End or a phase again returns at once.
  ended_ = true;
  // Destroy callbacks may create objects; a few passes catch those too.
  for (int pass = 0; pass < 4 && !roots_.empty(); ++pass) {
    // The copy keeps the roots alive and the loop valid while DestroyNow detaches them from
    // roots_.
    auto roots = roots_;
    for (auto& r : roots) r->DestroyNow();
  }
  roots_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  for (auto* s : systemOrder_) s->OnSceneEnd();
  auto callbacks = std::move(endCallbacks_);
  endCallbacks_.clear();
  for (auto& cb : callbacks) cb();
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    fn(*o);
    // Children are read after `fn` returns, through raw pointers, which is why `fn` must leave the
    // tree alone.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
}

void Scene::NotifyLayerChanged(GameObject& obj) {
  for (auto* s : systemOrder_) s->OnLayerChanged(obj);
}

void Scene::NotifyActiveChanged(GameObject& obj, bool active) {
  for (auto* s : systemOrder_) s->OnActiveChanged(obj, active);
}

void Scene::NotifyDestroyed(GameObject& obj) {
  for (auto* s : systemOrder_) s->OnObjectDestroyed(obj);
}

}  // namespace plat
