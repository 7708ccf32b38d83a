#pragma once
// Runtime: the running engine. It owns the scene's objects, time, input, the
// random source, the preference store and the resources, and runs one frame
// at a time in this order:
//   input -> pending Starts -> fixed steps (FixedUpdate, systems' physics and
//   contacts) -> Update -> task resumes -> delayed invocations -> systems'
//   after-update work (animation, tweens) -> LateUpdate
//   and systems' late work -> render -> end-of-frame waits -> deferred
//   destroys and scene loads.
//
// Threads: a runtime belongs to the thread that made it, its main thread.
// Only that thread builds, runs and destroys it and touches its objects,
// scenes, systems, preference store and trace; other threads hand their work
// over to it. The engine's static facades (Time, Input, Random, PlayerPrefs,
// Trace) and the game's `Instance` values reach the runtime current on the
// calling thread, so runtimes made on different threads are independent
// games. The calls marked "main thread" below are for that thread only;
// debug builds check it at the doors (Frame, scene loads, creating and
// destroying objects, the preference store) and throw WrongThreadError.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/per_runtime.h"
#include "engine/random.h"
#include "engine/task.h"
#include "engine/thread_owner.h"
#include "engine/time.h"

namespace engine {

class PrefsStore;
class Resources;

// Engine services that take part in the frame (physics, rendering, audio...).
class System {
 public:
  virtual ~System() = default;
  virtual void AfterInput() {}          // pointer state folded, before any update (the UI takes presses here)
  virtual void FixedStep(float dt) {}   // after the components' FixedUpdate
  virtual void AfterUpdate() {}         // after Update, tasks and invocations; before LateUpdate
  virtual void AfterLateUpdate() {}     // after all frame updates
  virtual void Render() {}
  virtual void OnObjectDestroyed(GameObject&) {}
  virtual void OnSceneUnloaded() {}
};

struct RuntimeOptions {
  uint64_t seed = 1;
  std::filesystem::path dataDir;     // preference store; empty: in memory
  std::filesystem::path contentDir;  // empty: the build's content folder
  bool rethrowErrors = false;        // tests: let a hook's exception escape Frame
  bool drawGizmos = false;           // level-editing markers (play --gizmos), never in the game proper
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  // The runtime the engine's static facades (Time, Input, Random, ...) use:
  // the one running a frame, a scene load or its tear-down on the calling
  // thread, else the one made last there and still alive. Throws on a thread
  // that runs none.
  static Runtime& Current();
  static bool HasCurrent();
  // Whether the calling thread is this runtime's main thread.
  bool OnMainThread() const { return mainThread_.IsCurrent(); }

  // Objects (main thread).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject& go);
  void Destroy(Component& c);
  void Destroy(GameObject& go, float delay);
  void DontDestroyOnLoad(GameObject& go);
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  Ref<T> FindObjectOfType() const {
    for (Component* c : behaviours_) {
      if (c && c->isActiveAndEnabled()) {
        if (auto* t = dynamic_cast<T*>(c)) return t->template ref<T>();
      }
    }
    return {};
  }
  size_t objectCount() const;

  // Build scope: components added while one is open get Awake/OnEnable when
  // the outermost scope closes, so a whole tree is in place before any wakes.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Scenes by build index (main thread).
  using SceneBuilder = std::function<void(Runtime&)>;
  void RegisterScene(int index, SceneBuilder builder);
  void LoadScene(int index);        // takes effect at the end of the frame
  void LoadSceneNow(int index);     // outside a frame: start-up
  int activeSceneIndex() const { return activeScene_; }
  std::function<void(int)> onSceneLoaded;

  // Frames (main thread).
  void Frame(float realDelta);
  void RunFrames(int count, float realDelta);
  void SetApplicationPaused(bool paused);
  // While the world is paused (a modal dialog over a stopped game) a frame
  // reads input, lets the systems take UI presses and draws; no time passes
  // and no component hook, task or invocation runs.
  void PauseWorld(bool paused) { worldPaused_ = paused; }
  bool worldPaused() const { return worldPaused_; }
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  void AddSystem(System* s);
  void RemoveSystem(System* s);
  // The runtime's one instance of an engine service (physics world, renderer,
  // audio...), made on first use with T(Runtime&) and taking part in frames.
  // Found by a number per class after the first call (the facades ask often).
  template <class T>
  T& GetSystem() {
    const size_t id = static_cast<size_t>(detail::SlotId<detail::SystemKey<T>>());
    if (id < systemsById_.size() && systemsById_[id]) return static_cast<T&>(*systemsById_[id]);
    T* system;
    auto it = ownedSystems_.find(typeid(T));
    if (it != ownedSystems_.end()) {
      system = static_cast<T*>(it->second.get());
    } else {
      auto made = std::make_unique<T>(*this);
      system = made.get();
      ownedSystems_.emplace(typeid(T), std::move(made));
      AddSystem(system);
    }
    if (id >= systemsById_.size()) systemsById_.resize(id + 1);
    systemsById_[id] = system;
    return *system;
  }
  template <class T>
  T* FindSystem() const {
    auto it = ownedSystems_.find(typeid(T));
    return it == ownedSystems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  TimeState& time() { return time_; }
  // How many times a transform of this runtime has moved (a local value set,
  // a new parent): a reader that copies poses elsewhere notes it and, while it
  // stays the same, knows that no pose has changed.
  uint64_t poseChanges() const { return poseChanges_; }
  // How many times an object of this runtime changed layer, read the same way.
  uint64_t layerChanges() const { return layerChanges_; }
  // Bumped whenever objects or components of this runtime are freed (the
  // handles to them expire): a reader that keeps many handles checks them
  // once, then, while this stays the same, knows that each one it found alive
  // still is.
  uint64_t frees() const { return frees_; }
  ApplicationRequests& application() { return application_; }
  InputState& input() { return input_; }
  RandomSource& random() { return random_; }
  PrefsStore& prefs();  // main thread
  Resources& resources() { return *resources_; }
  const RuntimeOptions& options() const { return options_; }

  // Exceptions that escaped a component's hook or task: each is logged, and
  // the most recent kKeptErrors are kept, oldest first.
  static constexpr size_t kKeptErrors = 100;
  const std::vector<std::string>& errors() const { return errors_; }
  void ReportError(std::string_view where, std::string_view what);
  static bool IsContentError(const std::exception& e);
  // Runs f, the one guard around every call into game code: what it throws is
  // reported as an error of c's `hook` ("Type.hook on 'name'") and kept, so a
  // faulty hook never stops the frame; with rethrowErrors it goes on.
  template <class F>
  void Guard(const Component& c, const char* hook, F&& f);
  // The same for work no component owns; `where` names it.
  template <class F>
  void Guard(std::string_view where, F&& f);

  // Used by Component and GameObject.
  Coroutine StartTask(Component& owner, Task task);
  void StopTask(Coroutine c);
  void StopTasksOf(const Component& owner);
  void StopTasksOf(const GameObject& owner);
  bool IsTaskRunning(Coroutine c) const;
  void AddInvoke(Component& owner, std::string_view name, float delay, float interval, std::function<void()> fn);
  void CancelInvokes(const Component& owner, std::string_view name, bool all);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  void OnComponentAttached(Component& c);
  void WakeComponent(Component& c);
  void NotifyEnabled(Component& c, bool on);

  // The storage behind PerRuntime values (per_runtime.h): slot `id`, or null.
  void* FindSlot(int id) const { return id < static_cast<int>(slots_.size()) ? slots_[id].get() : nullptr; }
  void* MakeSlot(int id, std::shared_ptr<void> value);

 private:
  friend class GameObject;  // hands poseChanges_ to its transform, counts layer changes

  struct TaskEntry {
    uint64_t id;
    Component* owner;
    Task::Handle handle;
    bool stopped;
    int startedFrame;
  };
  struct InvokeEntry {
    Component* owner;
    std::string name;
    double due;
    float interval;  // < 0: once
    std::function<void()> fn;
    uint64_t order;
    bool cancelled;
  };

  // A copy of a component list to walk: hooks may add components or call back
  // into the runtime (a handler that pauses or quits), so every nesting level
  // walks its own copy. The buffers are kept, so steady frames allocate nothing.
  class Snapshot {
   public:
    Snapshot(Runtime& rt, const std::vector<Component*>& from);
    ~Snapshot() { --rt_.snapshotDepth_; }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

   private:
    Runtime& rt_;
    std::vector<Component*>& list_;
  };

  void RunStarts();
  void RunFixedSteps();
  // The components that may have each frame hook, in the order they came.
  struct HookList {
    void (Component::*hook)();
    uint16_t absent;  // the Component::noHooks_ bit saying a class has none
    const char* name;
    std::vector<Component*> components;
  };
  void CallAll(HookList& list);
  void ResumeTasks(bool endOfFrame);
  bool ResumeOne(TaskEntry& e);
  void RunInvokes();
  void DestroyPending();
  void DestroyNow(GameObject& go);
  // OnDisable, OnDestroy, its tasks and invocations stopped: the component is gone.
  void TearDown(Component& c);
  void Compact();
  void DoSceneLoad(int index);
  void TearDownAll();

  ThreadOwner mainThread_;
  Runtime* previous_ = nullptr;  // current on this thread before this one was made
  RuntimeOptions options_;
  TimeState time_;
  uint64_t poseChanges_ = 0;
  uint64_t layerChanges_ = 0;
  uint64_t frees_ = 0;
  ApplicationRequests application_;
  InputState input_;
  RandomSource random_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<Resources> resources_;
  std::vector<System*> systems_;
  std::map<std::type_index, std::unique_ptr<System>> ownedSystems_;
  std::vector<System*> systemsById_;  // GetSystem's index into ownedSystems_

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> behaviours_;
  HookList fixedUpdaters_{&Component::FixedUpdate, Component::kNoFixedUpdate, "FixedUpdate", {}};
  HookList updaters_{&Component::Update, Component::kNoUpdate, "Update", {}};
  HookList lateUpdaters_{&Component::LateUpdate, Component::kNoLateUpdate, "LateUpdate", {}};
  std::deque<std::vector<Component*>> snapshots_;  // a deque: taking one never moves another
  size_t snapshotDepth_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingWake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Transform*> destroyingChildren_;  // DestroyNow's stack of the children it goes through
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::pair<double, Ref<GameObject>>> timedDestroys_;
  bool needsCompact_ = false;
  bool startsDue_ = false;  // a component was woken or enabled since the last RunStarts
  int buildDepth_ = 0;

  std::vector<TaskEntry> tasks_;
  uint64_t nextTaskId_ = 1;
  std::vector<InvokeEntry> invokes_;
  std::vector<InvokeEntry> dueInvokes_;
  uint64_t nextInvokeOrder_ = 1;

  std::map<int, SceneBuilder> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool worldPaused_ = false;
  double fixedAccumulator_ = 0;
  std::vector<std::string> errors_;
  std::vector<std::shared_ptr<void>> slots_;
};

template <class F>
inline void Runtime::Guard(const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportError(std::string(c.typeName()) + "." + hook + " on '" + c.gameObject().name + "'", e.what());
    // A bad file ends the run with its message rather than leaving a scene half made.
    if (options_.rethrowErrors || IsContentError(e)) throw;
  }
}

template <class F>
inline void Runtime::Guard(std::string_view where, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportError(where, e.what());
    if (options_.rethrowErrors) throw;
  }
}

}  // namespace engine
