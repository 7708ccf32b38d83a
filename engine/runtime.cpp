#include "engine/runtime.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/per_runtime.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace engine {

namespace {
// By index: a system first asked for inside a pass (a tween started by a
// contact) joins the list without invalidating the walk.
template <class F>
void EachSystem(const std::vector<System*>& systems, F f) {
  for (size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
}
}  // namespace


namespace {
// Each thread's current runtime: runtimes on different threads never meet.
thread_local Runtime* tCurrent = nullptr;
std::atomic<int> nextSlotId{0};

// Makes a runtime current on this thread for a scope: frames and tear-down
// of a runtime that is not the last one made here still see their own.
class CurrentScope {
 public:
  explicit CurrentScope(Runtime* rt) : outer_(tCurrent) { tCurrent = rt; }
  ~CurrentScope() { tCurrent = outer_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  Runtime* outer_;
};
}  // namespace

void ThreadOwner::Fail(const char* what) {
  throw WrongThreadError(std::string(what) +
                         " used off the thread that owns it (its runtime's main thread): other threads hand their "
                         "work over to that thread");
}

int detail::NextSlotId() { return nextSlotId.fetch_add(1); }

void* detail::FindCurrentSlot(int id) { return tCurrent ? tCurrent->FindSlot(id) : nullptr; }

void* detail::MakeCurrentSlot(int id, std::shared_ptr<void> value) { return Runtime::Current().MakeSlot(id, std::move(value)); }

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
  previous_ = tCurrent;
  tCurrent = this;
  prefs_ = std::make_unique<PrefsStore>(options_.dataDir);
  resources_ = std::make_unique<Resources>(options_.contentDir.empty() ? std::filesystem::path(TETHERLINE_CONTENT_DIR)
                                                                       : options_.contentDir);
  behaviours_.reserve(256);
}

Runtime::~Runtime() {
  if (!mainThread_.IsCurrent()) {
    std::fprintf(stderr, "a runtime was destroyed off its main thread\n");
    std::abort();  // its thread's current runtime would dangle
  }
  {
    CurrentScope scope(this);
    TearDownAll();
  }
  // Runtimes may end in any order: unlink this one from the thread's chain.
  if (tCurrent == this) {
    tCurrent = previous_;
  } else {
    for (Runtime* r = tCurrent; r; r = r->previous_) {
      if (r->previous_ == this) {
        r->previous_ = previous_;
        break;
      }
    }
  }
}

void Runtime::TearDownAll() {
  ++buildDepth_;  // nothing wakes during tear-down
  std::vector<std::shared_ptr<GameObject>> all = objects_;
  for (auto& go : all) {
    if (!go->transform().parent()) DestroyNow(*go);
  }
  for (auto& e : tasks_) {
    if (e.handle) e.handle.destroy();
  }
  tasks_.clear();
  invokes_.clear();
  Compact();
  objects_.clear();
  ++frees_;
  systems_.clear();
  systemsById_.clear();
  ownedSystems_.clear();
  systemsById_.clear();  // in case a system's tear-down asked for another
  slots_.clear();
}

Runtime& Runtime::Current() {
  if (!tCurrent) throw std::logic_error("no engine runtime is running on this thread (a runtime is used on the thread that made it)");
  return *tCurrent;
}

bool Runtime::HasCurrent() { return tCurrent != nullptr; }

PrefsStore& Runtime::prefs() {
  mainThread_.Check("Runtime::prefs");
  return *prefs_;
}

void* Runtime::MakeSlot(int id, std::shared_ptr<void> value) {
  if (id >= static_cast<int>(slots_.size())) slots_.resize(id + 1);
  slots_[id] = std::move(value);
  return slots_[id].get();
}

bool Runtime::IsContentError(const std::exception& e) { return dynamic_cast<const ContentError*>(&e) != nullptr; }

void Runtime::ReportError(std::string_view where, std::string_view what) {
  std::string line = std::string(where) + ": " + std::string(what);
  std::fprintf(stderr, "error in %s\n", line.c_str());
  if (errors_.size() == kKeptErrors) errors_.erase(errors_.begin());
  errors_.push_back(std::move(line));
}

// ---- objects ---------------------------------------------------------------

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
  mainThread_.Check("Runtime::CreateObject");
  auto go = std::make_shared<GameObject>(*this, std::move(name));
  objects_.push_back(go);
  if (parent) go->transform().SetParent(parent, false);
  return *go;
}

size_t Runtime::objectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->removed_; }));
}

void Runtime::OnComponentAttached(Component& c) {
  behaviours_.push_back(&c);
  for (HookList* l : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    if ((c.noHooks_ & l->absent) == 0) l->components.push_back(&c);
  }
  pendingStart_.push_back(&c);
  if (buildDepth_ > 0) {
    pendingWake_.push_back(&c);
  } else {
    WakeComponent(c);
  }
}

void Runtime::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Component*> wake;
  wake.swap(pendingWake_);
  for (Component* c : wake) WakeComponent(*c);
}

void Runtime::WakeComponent(Component& c) {
  startsDue_ = true;  // only a wake can make a waiting component ready to start
  if (!c.alive_ || c.destroyRequested_ || !c.owner_->activeInHierarchy()) return;
  if (!c.awoken_) {
    if (buildDepth_ > 0) return;  // woken when the build closes
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
  }
  if (c.alive_ && c.enabled_ && c.owner_->activeInHierarchy() && !c.enableNotified_) {
    c.enableNotified_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Runtime::NotifyEnabled(Component& c, bool on) {
  if (on) {
    WakeComponent(c);
  } else if (c.enableNotified_) {
    c.enableNotified_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Runtime::Destroy(GameObject& go) {
  mainThread_.Check("Runtime::Destroy");
  if (go.destroyRequested_ || go.removed_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.destroyRequested_ = true;
    for (auto& c : g.components_) c->destroyRequested_ = true;
    for (Transform* t : g.transform().children()) mark(t->gameObject());
  };
  mark(go);
  destroyQueue_.push_back(&go);
}

void Runtime::Destroy(Component& c) {
  if (c.destroyRequested_ || !c.alive_) return;
  c.destroyRequested_ = true;
  componentDestroyQueue_.push_back(&c);
}

void Runtime::Destroy(GameObject& go, float delay) {
  if (delay <= 0) return Destroy(go);
  timedDestroys_.emplace_back(time_.time + delay, go.ref());
}

void Runtime::DontDestroyOnLoad(GameObject& go) {
  if (go.transform().parent()) go.transform().SetParent(nullptr, true);
  go.persistent_ = true;
}

GameObject* Runtime::Find(std::string_view name) const {
  for (auto& o : objects_) {
    if (!o->removed_ && o->activeInHierarchy() && o->name == name) return o.get();
  }
  return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_) {
    if (!o->removed_ && o->activeInHierarchy() && o->tag == tag) return o.get();
  }
  return nullptr;
}

void Runtime::TearDown(Component& c) {
  if (!c.alive_) return;
  c.destroyRequested_ = true;
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  StopTasksOf(c);
  CancelInvokes(c, {}, true);
  c.alive_ = false;
  c.owner_->ComponentsChanged();
  needsCompact_ = true;
}

void Runtime::DestroyNow(GameObject& go) {
  if (go.removed_) return;
  go.removed_ = true;
  go.destroyRequested_ = true;
  for (auto& c : go.components_) TearDown(*c);
  // The children go with their parent: its list is cleared once, not searched
  // once per child, so a wide tree goes in time linear in its size. They are
  // walked on a kept stack (by index: a grandchild's turn may grow it).
  size_t first = destroyingChildren_.size();
  const std::vector<Transform*>& children = go.transform().children();
  destroyingChildren_.insert(destroyingChildren_.end(), children.begin(), children.end());
  size_t last = destroyingChildren_.size();
  for (size_t i = first; i < last; ++i) DestroyNow(destroyingChildren_[i]->gameObject());
  destroyingChildren_.resize(first);
  go.transform().children_.clear();
  EachSystem(systems_, [&](System& s) { s.OnObjectDestroyed(go); });
  Transform* p = go.transform().parent();
  if (p && !p->gameObject().removed_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &go.transform()), sib.end());
  }
  go.transform().Moved();  // no chain above it any more
  go.transform().parent_ = nullptr;
  needsCompact_ = true;
}

void Runtime::DestroyPending() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) TearDown(*c);
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    for (GameObject* go : objs) DestroyNow(*go);
  }
  Compact();
}

void Runtime::Compact() {
  auto dead = [](Component* c) { return !c || !c->alive_; };
  // Sweep stopped tasks first: their frames may hold references to objects.
  for (auto& e : tasks_) {
    if (e.stopped && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  std::erase_if(tasks_, [](const TaskEntry& e) { return e.stopped; });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase_if(behaviours_, dead);
  for (HookList* l : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase_if(l->components, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(pendingWake_, dead);
  // Components destroyed on their own leave their owner's list now.
  for (auto& o : objects_) {
    if (!o->removed_ && std::erase_if(o->components_, [](auto& c) { return !c->alive_; }) > 0) {
      o->ComponentsChanged();
      ++frees_;
    }
  }
  std::vector<std::shared_ptr<GameObject>> removed;
  for (auto& o : objects_) {
    if (o->removed_) removed.push_back(std::move(o));
  }
  std::erase_if(objects_, [](auto& o) { return !o; });
  if (!removed.empty()) ++frees_;
  removed.clear();  // handles to these expire here
}

// ---- scenes ----------------------------------------------------------------

void Runtime::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void Runtime::LoadScene(int index) {
  mainThread_.Check("Runtime::LoadScene");
  if (!scenes_.count(index)) throw std::out_of_range("no scene with build index " + std::to_string(index));
  pendingScene_ = index;
}

void Runtime::LoadSceneNow(int index) {
  mainThread_.Check("Runtime::LoadSceneNow");
  CurrentScope scope(this);
  if (!scenes_.count(index)) throw std::out_of_range("no scene with build index " + std::to_string(index));
  DoSceneLoad(index);
}

void Runtime::DoSceneLoad(int index) {
  {
    std::vector<std::shared_ptr<GameObject>> all = objects_;
    for (auto& go : all) {
      if (!go->removed_ && !go->persistent_ && !go->transform().parent()) DestroyNow(*go);
    }
  }  // no copy may outlive this: handles to the old scene must expire before the new one wakes
  destroyQueue_.clear();
  DestroyPending();
  fixedAccumulator_ = 0;
  EachSystem(systems_, [&](System& s) { s.OnSceneUnloaded(); });
  activeScene_ = index;
  BeginBuild();
  try {
    scenes_.at(index)(*this);
  } catch (...) {
    EndBuild();
    throw;
  }
  EndBuild();
  if (onSceneLoaded) onSceneLoaded(index);
}

// ---- frames ----------------------------------------------------------------

void Runtime::AddSystem(System* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Runtime::RemoveSystem(System* s) { std::erase(systems_, s); }

Runtime::Snapshot::Snapshot(Runtime& rt, const std::vector<Component*>& from)
    : rt_(rt), list_(rt.snapshotDepth_ < rt.snapshots_.size() ? rt.snapshots_[rt.snapshotDepth_] : rt.snapshots_.emplace_back()) {
  ++rt.snapshotDepth_;
  list_.assign(from.begin(), from.end());
}

void Runtime::RunStarts() {
  if (pendingStart_.empty() || !startsDue_) return;
  startsDue_ = false;
  Snapshot starting(*this, pendingStart_);
  pendingStart_.clear();
  for (Component* c : starting) {
    if (!c->alive_) continue;
    if (c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      Guard(*c, "Start", [&] { c->Start(); });
    } else {
      pendingStart_.push_back(c);
    }
  }
}

void Runtime::CallAll(HookList& list) {
  bool foundAbsent = false;
  for (Component* c : Snapshot(*this, list.components)) {
    if (c->alive_ && c->started_ && c->isActiveAndEnabled()) {
      Guard(*c, list.name, [&] { (c->*list.hook)(); });
      foundAbsent |= (c->noHooks_ & list.absent) != 0;
    }
  }
  // Classes without the hook leave the list; the rest keep their order.
  if (foundAbsent) std::erase_if(list.components, [&](Component* c) { return (c->noHooks_ & list.absent) != 0; });
}

void Runtime::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime) {
    float step = time_.fixedDeltaTime;
    if (++steps > 50) {  // far behind: drop the rest rather than spiral
      fixedAccumulator_ = 0;
      break;
    }
    time_.inFixedStep = true;
    time_.fixedTime += step;
    CallAll(fixedUpdaters_);
    EachSystem(systems_, [&](System& s) { s.FixedStep(step); });
    time_.inFixedStep = false;
    fixedAccumulator_ -= step;
  }
  time_.inFixedStep = false;
}

void Runtime::Frame(float realDelta) {
  mainThread_.Check("Runtime::Frame");
  CurrentScope scope(this);
  inFrame_ = true;
  float dt = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime);
  time_.realtimeSinceStartup += dt;
  if (worldPaused_) {
    time_.frameCount++;
    time_.deltaTime = time_.unscaledDeltaTime = 0;
    input_.BeginFrame();
    EachSystem(systems_, [&](System& s) { s.AfterInput(); });
    EachSystem(systems_, [&](System& s) { s.Render(); });
    DestroyPending();
    inFrame_ = false;
    return;
  }
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  bool held = time_.holdLeft > 0;
  time_.holdLeft = time_.holdLeft - dt > 1e-6f ? time_.holdLeft - dt : 0.0f;  // no sliver of a frame left over
  time_.deltaTime = held ? 0.0f : dt * time_.timeScale;
  time_.time += time_.deltaTime;

  input_.BeginFrame();
  EachSystem(systems_, [&](System& s) { s.AfterInput(); });
  RunStarts();
  RunFixedSteps();
  RunStarts();
  CallAll(updaters_);
  ResumeTasks(false);
  RunInvokes();
  EachSystem(systems_, [&](System& s) { s.AfterUpdate(); });
  CallAll(lateUpdaters_);
  EachSystem(systems_, [&](System& s) { s.AfterLateUpdate(); });
  EachSystem(systems_, [&](System& s) { s.Render(); });
  ResumeTasks(true);
  DestroyPending();
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    pendingScene_ = -1;
    DoSceneLoad(index);
  }
  inFrame_ = false;
}

void Runtime::RunFrames(int count, float realDelta) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame(realDelta);
}

void Runtime::SetApplicationPaused(bool paused) {
  for (Component* c : Snapshot(*this, behaviours_)) {
    if (c->alive_ && c->isActiveAndEnabled()) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void Runtime::Quit() {
  if (quitRequested_) return;
  for (Component* c : Snapshot(*this, behaviours_)) {
    if (c->alive_ && c->isActiveAndEnabled()) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
  quitRequested_ = true;
}

}  // namespace engine
