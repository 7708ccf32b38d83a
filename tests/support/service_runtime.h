#pragma once
// A runtime with the service objects of the first scene (ads facade, device
// services, remote settings, links) on a virtual service clock, started as at
// launch. Settings and the server file are written to a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object_tree.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "mediation/custom_ads_script.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/sdk_manager.h"
#include "services/service_hub.h"
#include "tests/support/files.h"

struct ServiceRuntime {
  TempDir dir{"services"};  // first, so it outlives the runtime that writes into it
  services::ServicesSettings settings;
  std::unique_ptr<engine::Runtime> rt;
  std::vector<std::string> log;

  explicit ServiceRuntime(uint64_t seed = 1, std::filesystem::path dataDir = {}) {
    settings.remoteConfig.serverFile = dir / "server.json";
    settings.device.reachability = "on";
    engine::RuntimeOptions o;
    o.seed = seed;
    o.dataDir = dataDir;
    o.rethrowErrors = true;
    rt = std::make_unique<engine::Runtime>(o);
    engine::Log::Of(*rt).sink = [this](std::string_view line) { log.emplace_back(line); };
  }

  void WriteServer(const std::string& text) { std::ofstream(settings.remoteConfig.serverFile) << text; }

  // Builds the service objects; design may change the designer values before start-up.
  void Build(const std::function<void(TarnwickMediation::CustomAdsScript&)>& design = {}) {
    services::ServiceHub::Of(*rt).Configure(settings, services::ServiceClock::Mode::Virtual);
    auto root = engine::Instantiate(engine::Resources::Load("Scenes/Services"));
    rt->DontDestroyOnLoad(*root);
    if (design) design(*ads());
  }
  void Start(const std::function<void(TarnwickMediation::CustomAdsScript&)>& design = {}) {
    Build(design);
    ads()->StartMediationPlugin();
  }
  void RunSeconds(double s) { rt->RunFrames(static_cast<int>(s * 60), 1.0f / 60); }

  TarnwickMediation::CustomAdsScript* ads() const { return TarnwickMediation::CustomAdsScript::Instance.get(); }
  TarnwickMediation::SDKManager* sdk() const { return TarnwickMediation::SDKManager::Instance.get(); }
  bool remoteReady() const { return sdk()->pluginsInitializerScript->FirebaseInitialized; }
  bool Logged(const std::string& part) const {
    for (auto& l : log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::string AllLog() const {
    std::string all;
    for (auto& l : log) all += l + "\n";
    return all;
  }
};
