/*
 * Plays the game without a window from a script of timed input. ReadSimInput turns a JSON file
 * into steps sorted by time, and SimSession sets up a runtime with its trace and stored values
 * before loading the first scene. Step then feeds the steps due, runs one frame and tests the stop
 * condition; RunSim repeats it until it returns false. Frame lengths come from a recorded list
 * when there is one, else from a fixed rate, and that choice also decides how time is summed and
 * how presses are spread over frames.
 */
#include "game/sim/sim_driver.h"
#include "game/sim/session_recorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "engine/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_data.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"
#include "game/scenes.h"
#include "services/service_hub.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"
#include "mediation/custom_ads_script.h"

using nlohmann::json;

namespace {
constexpr engine::Vector2 kScreenCentre{540, 1170};

// The index counts from zero, so the second entry of the script is reported as step 1.
[[noreturn]] void BadStep(const std::filesystem::path& file, size_t i, const std::string& what) {
  throw SimInputError(file.string() + ": step " + std::to_string(i) + ": " + what);
}

// The key must be present: indexing a const json object with a missing key is undefined, so
// callers test contains first.
engine::Vector2 ReadPoint(const json& j, const std::filesystem::path& file, size_t i, const char* key) {
  const json& p = j[key];
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
      !(std::fabs(p[0].get<double>()) <= 1e6 && std::fabs(p[1].get<double>()) <= 1e6)) {
    BadStep(file, i, std::string("\"") + key + "\" must be [x, y] in screen pixels");
  }
  return {p[0].get<float>(), p[1].get<float>()};
}

double ReadNumber(const json& j, const std::filesystem::path& file, size_t i, const char* key) {
  if (!j.contains(key) || !j[key].is_number()) BadStep(file, i, std::string("\"") + key + "\" must be a number");
  double v = j[key].get<double>();
  // Written as a negated comparison so that a NaN would be refused as well.
  if (!(std::fabs(v) <= 1e9)) BadStep(file, i, std::string("\"") + key + "\" is out of range");
  return v;
}
}  // namespace

// Turns an aim into a press at the screen centre, a drag and a release. With degrees 0 and drag
// 200 the pointer goes from (540, 1170) to (740, 1170), and it lifts hold seconds after the press.
void AppendAim(std::vector<SimInputStep>& steps, double at, double degrees, double drag, double hold) {
  using K = SimInputStep::Kind;
  double rad = degrees * engine::kDeg2Rad;
  engine::Vector2 end = kScreenCentre + engine::Vector2(static_cast<float>(std::cos(rad) * drag),
                                                        static_cast<float>(std::sin(rad) * drag));
  steps.push_back({K::Down, at, kScreenCentre});
  steps.push_back({K::Move, at + 1e-9, end});  // the frame after the press
  steps.push_back({K::Up, at + hold, end});
}

SimInput ReadSimInput(const std::filesystem::path& file) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some platforms, so it is ruled out first. The
  // error_code form does not throw, and a missing file falls through to the next test.
  if (std::filesystem::is_directory(file, ec)) throw SimInputError(file.string() + ": the input script is a folder");
  std::ifstream in(file);
  if (!in) throw SimInputError(file.string() + ": cannot read the input script");
  json script;
  try {
    script = json::parse(in);
  } catch (const json::exception& e) {  // parse_error, and out_of_range for a number like 1e400
    throw SimInputError(file.string() + ": malformed JSON: " + e.what());
  }
  if (!script.is_array()) throw SimInputError(file.string() + ": the input script must be a JSON array of steps");
  SimInput result;
  std::vector<SimInputStep>& steps = result.steps;
  for (size_t i = 0; i < script.size(); ++i) {
    const json& s = script[i];
    if (!s.is_object()) BadStep(file, i, "each step must be an object");
    // Frame times form an entry of their own without "at". Several such entries are joined in
    // script order.
    if (s.contains("frames")) {
      const json& f = s["frames"];
      if (s.size() != 1 || !f.is_array()) BadStep(file, i, "\"frames\" stands alone and holds an array of seconds");
      for (const json& t : f) {
        if (!t.is_number() || !(t.get<double>() >= 0 && t.get<double>() <= 10)) {
          BadStep(file, i, "each of \"frames\" must be a frame's real time, 0 to 10 seconds");
        }
        result.frameTimes.push_back(t.get<double>());
      }
      continue;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
      static const char* const kKeys[] = {"at", "aim", "drag", "hold", "down", "move", "up", "press", "back", "frames"};
      // An unknown key stops the script, so a misspelt one is reported rather than silently
      // ignored.
      if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
        BadStep(file, i, "unknown key \"" + it.key() + "\" (a step has at, and one of down, move, up, press, back or aim with drag and hold)");
      }
    }
    double at = ReadNumber(s, file, i, "at");
    if (at < 0) BadStep(file, i, "\"at\" must not be negative");
    using K = SimInputStep::Kind;
    if (s.contains("aim")) {
      double deg = ReadNumber(s, file, i, "aim");
      double drag = ReadNumber(s, file, i, "drag");
      double hold = ReadNumber(s, file, i, "hold");
      if (hold < 0) BadStep(file, i, "\"hold\" must not be negative");
      AppendAim(steps, at, deg, drag, hold);
    } else if (s.contains("down")) {
      steps.push_back({K::Down, at, ReadPoint(s, file, i, "down")});
    } else if (s.contains("move")) {
      steps.push_back({K::Move, at, ReadPoint(s, file, i, "move")});
    } else if (s.contains("up")) {
      steps.push_back({K::Up, at, ReadPoint(s, file, i, "up")});
    } else if (s.contains("back")) {
      if (s["back"] != true) BadStep(file, i, "\"back\" must be true");
      steps.push_back({K::Back, at, {}});
    } else if (s.contains("press")) {
      if (!s["press"].is_string() || s["press"].get<std::string>().empty()) {
        BadStep(file, i, "\"press\" must name a button's object");
      }
      steps.push_back({K::Press, at, {}, s["press"].get<std::string>()});
    } else {
      BadStep(file, i, "a step needs one of \"down\", \"move\", \"up\", \"press\", \"back\" or \"aim\"");
    }
  }
  // Step walks the list forward only, so it has to ascend by time. The stable sort keeps script
  // order for equal times, so a move and a release at the same moment stay in sequence.
  std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return result;
}

// Accepts won, lost, idle, frames:N and time:S. "frames:120" and "time:2.5" pass, while
// "frames:1.5" fails the whole-number test. On false, out is left as it was.
bool ParseSimUntil(const std::string& text, SimOptions& out) {
  using U = SimOptions::Until;
  if (text == "won") return out.until = U::Won, true;
  if (text == "lost") return out.until = U::Lost, true;
  if (text == "idle") return out.until = U::Idle, true;
  auto number = [&](size_t from, double& v) {
    try {
      size_t used = 0;
      v = std::stod(text.substr(from), &used);
      // The whole rest of the text must be consumed, so "time:5x" is refused. stod throws when
      // there is no number or it is too large, which the catch turns into false.
      return used == text.size() - from && v >= 0;
    } catch (const std::exception&) {
      return false;
    }
  };
  double v = 0;
  if (text.rfind("frames:", 0) == 0 && number(7, v) && v == std::floor(v)) {
    out.until = U::Frames;
    out.untilValue = v;
    return true;
  }
  if (text.rfind("time:", 0) == 0 && number(5, v)) {
    out.until = U::Time;
    out.untilValue = v;
    return true;
  }
  return false;
}

std::string SimResult::SummaryLine() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["frames"] = frames;
  j["result"] = result;
  j["kills"] = kills;
  j["cashPicked"] = cashPicked;
  return j.dump();
}

// Lives on the heap behind a unique_ptr, so the trace sink can hold its address for as long as the
// runtime exists.
struct SimSession::State {
  std::ofstream trace;
  int eventsThisFrame = 0;
  int quietFrames = 0;
  int frame = 0;
  double elapsed = 0;  // real seconds of the frames run
  size_t nextStep = 0;
  GameplayState lastState = GameplayState::menu;
  bool done = false;
  int gameplayFrame = 0;  // the frame at whose end the gameplay scene opened; -1 before
};

namespace {
GameManager::Outcome CurrentOutcome() {
  auto gm = GameManager::Instance;
  return gm ? gm->outcome() : GameManager::Outcome::None;
}

// A scripted press clicks the button as a finger would (an interactable
// button runs its handlers; one that is not ignores the press; one that
// something else covers, a full-screen ad say, never hears it). A name with no
// button on screen is a fault of the script.
void PressButton(engine::Runtime& rt, const SimInputStep& step) {
  engine::GameObject* go = rt.Find(step.button);
  engine::Ref<engine::Selectable> button = go ? go->GetComponent<engine::Selectable>() : engine::Ref<engine::Selectable>();
  if (!button || !button->isActiveAndEnabled()) {
    std::ostringstream at;
    at << step.at;
    throw SimInputError("press at " + at.str() + " s: no button \"" + step.button + "\" is on screen");
  }
  auto& ui = rt.GetSystem<engine::UISystem>();
  engine::Graphic* face = button->targetGraphic ? button->targetGraphic.get() : go->GetComponent<engine::Graphic>().get();
  // The point tested is the centre of the button's face. What lies on top there may be a child
  // such as a label, so its nearest Selectable upwards is compared; another one, or none, means
  // the button is covered. With no face, or nothing hit, the press goes ahead.
  if (engine::Graphic* top = face ? ui.Raycast(face->rect().center()) : nullptr) {
    if (top->gameObject().GetComponentInParent<engine::Selectable>().get() != button.get()) return;
  }
  ui.Press(*button);
}

// A scene without a hero counts as idle.
bool HeroIdle() {
  auto gm = GameManager::Instance;
  return !gm || !gm->player || gm->player->State() == PlayerState::Idle;
}
}  // namespace

// The order matters: the trace sink and hooks come first so that setup can be traced, then stored
// values, scene registration and services, and the first scene loads last so that it finds all of
// them in place.
SimSession::SimSession(const SimOptions& o) : o_(o), s_(std::make_unique<State>()) {
  engine::RuntimeOptions ro;
  ro.seed = o.seed;
  ro.dataDir = o.dataDir;
  ro.contentDir = o.contentDir;
  ro.rethrowErrors = true;  // a fault in a scripted run ends it
  rt_ = std::make_unique<engine::Runtime>(ro);
  engine::Runtime& rt = *rt_;

  if (!o.trace.empty()) {
    s_->trace.open(o.trace, std::ios::trunc);
    if (!s_->trace) throw SimInputError(o.trace.string() + ": cannot write the trace");
  }
  // Events are counted even without a trace file: "idle" waits for quiet.
  State* st = s_.get();
  engine::Trace::SetSink([st](const std::string& line) {
    ++st->eventsThisFrame;
    // Flushed line by line: a run that crashes keeps everything traced before it.
    if (st->trace.is_open()) st->trace << line << std::endl;
  });
  rt.prefs().onWrite = [](std::string_view key, const engine::PrefValue& v) {
    std::visit([&](auto& x) { engine::Trace::Emit("pref_set", {{"key", key}, {"value", x}}); }, v);
  };
  services::Haptics::Of(rt).onPlay = [](services::HapticType t) {
    engine::Trace::Emit("haptic", {{"type", engine::EnumName(t)}});
  };
  rt.onSceneLoaded = [](int index) { engine::Trace::Emit("scene_load", {{"index", index}}); };

  for (auto& [k, v] : o.setInts) rt.prefs().SetInt(k, v);
  for (auto& [k, v] : o.setFloats) rt.prefs().SetFloat(k, v);
  for (auto& [k, v] : o.setStrings) rt.prefs().SetString(k, v);

  if (o.prepare) o.prepare(rt);
  RegisterGameScenes(rt);
  // A startup run needs the services configured even when no settings were given, so it falls back
  // to defaults. StartServices is called here only when the run goes straight to the gameplay
  // scene.
  if (o.services || o.startup) {
    services::ServicesSettings settings = o.services.value_or(services::ServicesSettings{});
    if (settings.device.reachability == "interfaces") settings.device.reachability = "on";
    services::ServiceHub::Of(rt).Configure(settings, services::ServiceClock::Mode::Virtual);
    if (o.resetConsent) TarnwickMediation::CustomAdsScript::ResetConsent();
    if (!o.startup) StartServices(rt);
  }
  rt.LoadSceneNow(o.startup ? GameData::SPLASH_SCENE_INDEX : GameData::GAMEPLAY_SCENE_INDEX);
  // Marks the gameplay scene as not yet open; Step fills in the frame at which it becomes active.
  if (o.startup) s_->gameplayFrame = -1;
  // Read after the load, so the trace opens with the state the scene starts in and Step only has
  // to report changes.
  s_->lastState = GameData::GameplayState;
  engine::Trace::Emit("gameplay_state", {{"state", engine::EnumName(s_->lastState)}});
}

SimSession::~SimSession() {
  rt_.reset();  // before the state its trace sink writes into
}

bool SimSession::Step() {
  State& s = *s_;
  if (s.done) return false;
  using U = SimOptions::Until;
  int frame = s.frame + 1;
  // Once the recorded times run out, further frames use the fixed rate.
  const double dt = static_cast<size_t>(s.frame) < o_.frameTimes.size() ? o_.frameTimes[s.frame] : 1.0 / o_.fps;
  // won, lost and idle may never come: give up after about half an hour at 60 fps.
  constexpr int kFrameCap = 100'000;
  // Tested before the frame runs: with frames:3 the fourth call stops without running anything.
  // The small tolerance keeps a rounding error in elapsed from adding a frame to a timed run.
  if (frame > kFrameCap || (o_.until == U::Frames && frame > o_.untilValue) ||
      (o_.until == U::Time && s.elapsed >= o_.untilValue - 1e-9)) {
    s.done = true;
    return false;
  }
  // At a fixed rate the time is a product, so rounding does not pile up over a long run. With
  // recorded times it is a running sum, as in SessionRecorder, so the stamps match.
  double frameEnd = o_.frameTimes.empty() ? frame * dt : s.elapsed + dt;
  // A step goes into the first frame that ends at or after its time: at 60 fps a step at 0.05 s
  // falls in frame 3, as frame 2 ends at about 0.033 s.
  while (s.nextStep < o_.input.size() && o_.input[s.nextStep].at <= frameEnd + 1e-9) {
    const SimInputStep& step = o_.input[s.nextStep++];
    using K = SimInputStep::Kind;
    if (step.kind == K::Press) {
      PressButton(*rt_, step);
      continue;
    }
    if (step.kind == K::Back) {
      if (o_.recorder) o_.recorder->Back();
      rt_->input().PushBack();
      continue;
    }
    using P = engine::PointerEvent::Kind;
    engine::PointerEvent e{step.kind == K::Down ? P::Down : step.kind == K::Move ? P::Move : P::Up, step.position};
    if (o_.recorder) o_.recorder->Pointer(e);
    rt_->input().Push(e);
    // A press gets a frame of its own before the drag; a recorded session keeps its frames as they were.
    if (step.kind == K::Down && o_.frameTimes.empty()) break;
  }
  s.eventsThisFrame = 0;
  // Play starts two frames after the gameplay scene opened: frame 2 when it was loaded directly,
  // frame 122 when the splash path reached it at frame 120.
  if (o_.start && s.gameplayFrame >= 0 && frame == s.gameplayFrame + 2 && GameManager::Instance) {
    GameManager& gm = *GameManager::Instance;
    if (auto ui = UIManager::Instance) {
      ui->OnClickPlayBtn();  // the main menu's play button
    } else {
      gm.StartGameplay();
    }
    // On a tutorial level the overlay's continue button starts play.
    if (gm.isTutorial) {
      if (gm.tutorial) {
        gm.tutorial->OnClickContinueBtn();
      } else {
        GameData::GameplayState = GameplayState::play;
      }
    }
  }

  // The recorder stamps the events handed to it above with this call, so it must follow them. It
  // gets the same float as the runtime, which lets a replay use identical frame lengths.
  if (o_.recorder) o_.recorder->Frame(static_cast<float>(dt));
  rt_->Frame(static_cast<float>(dt));
  s.frame = frame;
  if (s.gameplayFrame < 0 && rt_->activeSceneIndex() == GameData::GAMEPLAY_SCENE_INDEX) s.gameplayFrame = frame;
  s.elapsed = o_.frameTimes.empty() ? frame * dt : s.elapsed + dt;
  if (GameData::GameplayState != s.lastState) {
    s.lastState = GameData::GameplayState;
    engine::Trace::Emit("gameplay_state", {{"state", engine::EnumName(s.lastState)}});
  }
  s.quietFrames = s.eventsThisFrame == 0 ? s.quietFrames + 1 : 0;
  GameManager::Outcome out = CurrentOutcome();
  // Idle needs the script used up, the hero idle and half a second without trace events: 30 frames
  // at 60 fps. The lower bound of 1 matters at 1 fps, where the halving gives 0.
  if ((o_.until == U::Won && out == GameManager::Outcome::Won) ||
      (o_.until == U::Lost && out == GameManager::Outcome::Lost) ||
      (o_.until == U::Idle && s.nextStep >= o_.input.size() && HeroIdle() &&
       s.quietFrames >= std::max(1, o_.fps / 2))) {
    s.done = true;
  }
  return !s.done;
}

// Extends the script of a session that may already have stopped. Every step is checked before the
// insert, so a refusal leaves the script unchanged. At 60 fps after 30 frames the time is 0.5 s,
// and a step at exactly 0.5 is refused because that frame has run.
void SimSession::Continue(const std::vector<SimInputStep>& later) {
  double now = o_.frameTimes.empty() ? s_->frame / static_cast<double>(o_.fps) : s_->elapsed;
  for (const SimInputStep& step : later) {
    if (step.at <= now + 1e-9 || (!o_.input.empty() && step.at < o_.input.back().at)) {
      throw SimInputError("a step added to a running session must come after its time and its script");
    }
  }
  o_.input.insert(o_.input.end(), later.begin(), later.end());
  // Lets Step run again after a stop; it tests the same stop condition as before.
  s_->done = false;
}

int SimSession::eventsLastFrame() const { return s_->eventsThisFrame; }

// Can be asked for mid-run, when the result reads "none" until the outcome is decided. Without a
// GameManager the level, kills and cash keep their defaults.
SimResult SimSession::Result() const {
  SimResult r;
  r.frames = s_->frame;
  if (auto gm = GameManager::Instance) {
    r.level = gm->currentLevelResource();
    r.kills = gm->enemyDeathToll;
    r.cashPicked = gm->cashPicked;
  }
  auto out = CurrentOutcome();
  r.result = out == GameManager::Outcome::Won ? "won" : out == GameManager::Outcome::Lost ? "lost" : "none";
  return r;
}

SimResult RunSim(const SimOptions& options) {
  SimSession session(options);
  while (session.Step()) {
  }
  // Read while the session is still alive, since the figures come from the GameManager in its
  // runtime.
  return session.Result();
}
