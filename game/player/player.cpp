#include "game/player/player.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "game/data/game_data.h"
#include "game/data/layers.h"
#include "game/data/strings_script.h"
#include "game/environment/wall.h"
#include "game/level/camera_shake.h"
#include "game/level/game_manager.h"
#include "game/level/level_events.h"
#include "game/player/arrow_pointer.h"
#include "game/player/player_animator.h"
#include "game/player/player_ik.h"
#include "game/player/player_model.h"
#include "game/player/web_animator.h"
#include "game/player/web_shooter.h"
#include "game/utilities/health/health_bar_shrink.h"
#include "game/utilities/health/health_system.h"
#include "game/utilities/general_utilities.h"

using engine::RigidbodyConstraints;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr RigidbodyConstraints kAllFrozen = RigidbodyConstraints::FreezeAll;
// Falls in the level plane: x and y free, no turning.
constexpr RigidbodyConstraints kPlaneFall = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;

void ShakeCamera() {
  if (auto shake = CameraShake::Instance) shake->ShakeCamera();
}

// The component on a touched object, or on the body it belongs to.
template <class T>
engine::Ref<T> FindOn(engine::GameObject& go) {
  return go.GetComponentInParent<T>();
}
}  // namespace

void WallOffset::Describe(engine::StructBuilder<WallOffset>& b) {
  b.Field("floor", &WallOffset::floor);
  b.Field("ceiling", &WallOffset::ceiling);
  b.Field("leftWall", &WallOffset::leftWall);
  b.Field("rightWall", &WallOffset::rightWall);
}

void Player::Awake() {
  // The models' rag-doll bodies go on the limbs' layer: the web never hooks
  // the hero's own limbs, the limbs never shove the hero's own body, and the
  // enemies' zones and weapons, which answer only his body, never meet them.
  int layer = gameObject().layer();
  for (auto& m : allModels) {
    if (m) Orvel::Utilities::GeneralUtilities::ChangeLayerRecursively(m->gameObject(), Layers::HeroLimbs);
  }
  engine::Physics::IgnoreLayerCollision(layer, layer);
  Layers::KeepHeroLimbsApart(layer);
}

// ---- per frame ---------------------------------------------------------------

void Player::Update() {
  switch (GameData::GameplayState) {
    case GameplayState::play:
      switch (state_) {
        case PlayerState::Idle: HandleAiming(); break;
        case PlayerState::Swing:
          HandleAiming();
          HandleMovement();
          break;
        case PlayerState::Attack:
          HandleMovement();
          if (hookedItem) HandleHookReelIn();
          else HandleAiming();
          break;
        case PlayerState::Dead: break;
        case PlayerState::FreeFall:
          HandleAiming();
          LimitFreeFallVelocity();
          break;
      }
      break;
    case GameplayState::over:
      // A flight under way when the level ends is finished; a dead hero stays where he fell.
      if (state_ != PlayerState::Idle && state_ != PlayerState::Dead) {
        LimitFreeFallVelocity();
        HandleMovement();
      }
      break;
    case GameplayState::menu: break;
  }
}

void Player::HandleAiming() {
  auto gm = GameManager::Instance;
  if (engine::Input::GetMouseButtonDown(0)) {
    if (IsInMotion()) SetStateToFreeFall(true);
    hookedItem = {};
    RetractWeb();
    if (playerIK && animator) playerIK->Enable(animator->aimWithHand, static_cast<float>(animator->zMultiplier));
    if (arrowPointer) arrowPointer->Enable(animator ? animator->aimWithHand : Hand::left);
    aiming_ = true;
    if (gm) gm->AnimateSlowmo(2);
  }
  // A press this hero never saw (in the menu, or while reeling in) aims nothing.
  if (!aiming_ || !arrowPointer) return;
  if (engine::Input::GetMouseButton(0)) {
    arrowPointer->UpdateRotation();
    if (playerIK) playerIK->UpdadeEffectors(arrowPointer->Direction());
  }
  if (!engine::Input::GetMouseButtonUp(0)) return;
  aiming_ = false;
  if (playerIK) playerIK->Disable();
  arrowPointer->Disable();
  if (!arrowPointer->IsValidInput() || !webShooter) {
    if (gm) gm->ResetTimeScale();
    return;
  }
  WebShot shot = webShooter->ShootWebAndHook(arrowPointer->Direction());
  if (!shot.fired) {
    if (gm) gm->ResetTimeScale();  // no wall that way: nothing was fired
    return;
  }
  hookedItem = shot.caught;
  if (shot.rockHit) {
    if (gm) gm->ResetTimeScale();
    engine::Ref<WebShooter> shooter = webShooter;
    Invoke(StringsScript::RetractWeb, 0.05f, [shooter] {
      if (shooter) shooter.get()->RetractWeb();
    });
    return;
  }
  if (hookedItem) {
    if (auto hookable = hookedItem->gameObject().GetComponent<IHookable>()) hookable->Hooked();
  }
  moveDelayElapsed = 0;
  reelInDelayElapsed = 0;
  moveDirection = arrowPointer->Direction();
  if (hookedItem) SetStateToAttack();
  else SetStateToSwinging();
  targetPosition = GetPlayerOnWallPosition(shot);
  if (gm) gm->ResetTimeScale();
}

void Player::HandleMovement() {
  if (moveDelayElapsed < moveDelay) {
    moveDelayElapsed += engine::Time::deltaTime();
  } else {
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), targetPosition, moveSpeed * engine::Time::deltaTime()));
  }
  if (Vector3::Distance(transform().position(), targetPosition) <= minDistanceThreshold) SetStateToIdle();
}

void Player::HandleHookReelIn() {
  auto hookable = hookedItem->gameObject().GetComponent<IHookable>();
  if (reelInDelayElapsed >= reelInDelay && (!hookable || hookable->ReelsIn())) {
    hookedItem->SetPosition(Vector3::MoveTowards(hookedItem->position(), transform().position(),
                                                 hookReelInSpeed * engine::Time::deltaTime()));
  } else {
    reelInDelayElapsed += engine::Time::deltaTime();
  }
}

void Player::LimitFreeFallVelocity() {
  if (!_rigidbody) return;
  Vector3 v = _rigidbody->velocity();
  if (v.y < -kMaxFallSpeed) {
    v.y = -kMaxFallSpeed;
    _rigidbody->SetVelocity(v);
  }
}

Vector3 Player::GetPlayerOnWallPosition(const WebShot& shot) const {
  Vector3 p = shot.wallPoint;
  if (!shot.wall) return p;
  switch (shot.wall->type) {
    case WallType::Floor: return p + Vector3::up() * wallOffset.floor;
    case WallType::Ceiling: return p + Vector3::up() * wallOffset.ceiling;
    case WallType::LeftWall: return p + Vector3::right() * wallOffset.leftWall;
    case WallType::RightWall: return p + Vector3::right() * wallOffset.rightWall;
  }
  return p;
}

// ---- states --------------------------------------------------------------------

void Player::SetState(PlayerState s) {
  if (s == state_) return;
  state_ = s;
  if (engine::Trace::On()) {
    Vector3 p = transform().position();
    engine::Trace::Emit("player_state", {{"state", engine::EnumName(s)}, {"x", p.x}, {"y", p.y}});
  }
}

WallType Player::CurrentWallType() const {
  return webShooter && webShooter->currentWall ? webShooter->currentWall->type : WallType::Floor;
}

void Player::Animate(PlayerState s, Vector3 direction) {
  if (animator) animator->SetAnimation(s, CurrentWallType(), direction);
}

void Player::SetConstraints(RigidbodyConstraints c) {
  if (_rigidbody) _rigidbody->constraints = c;
}

void Player::RetractWeb() {
  if (webShooter) webShooter->RetractWeb();
}

void Player::SetStateToIdle() {
  SetState(PlayerState::Idle);
  SetConstraints(kAllFrozen);
  RetractWeb();
  Animate(PlayerState::Idle, moveDirection);
}

void Player::SetStateToSwinging() {
  SetState(PlayerState::Swing);
  SetConstraints(kAllFrozen);
  Animate(PlayerState::Swing, arrowPointer ? arrowPointer->Direction() : moveDirection);
}

void Player::SetStateToAttack() {
  SetState(PlayerState::Attack);
  SetConstraints(kAllFrozen);
  Animate(PlayerState::Attack, arrowPointer ? arrowPointer->Direction() : moveDirection);
}

void Player::SetStateToFreeFall(bool animateFall) {
  SetState(PlayerState::FreeFall);
  SetConstraints(kPlaneFall);
  if (playerIK) playerIK->Disable();
  if (arrowPointer) arrowPointer->Disable();
  RetractWeb();
  if (animateFall) Animate(PlayerState::FreeFall, _rigidbody ? _rigidbody->velocity() : Vector3::zero());
}

// ---- limbs ---------------------------------------------------------------------

// The live limbs are kinematic bodies moved with the animation. Kinematic
// bodies touch only dynamic ones (an enemy, a crate, a rag doll, a falling
// bundle of cash), yet moving them costs broad-phase work every step. So they
// are simulated only while such a body is within reach of the figure: no body
// crosses more than the world's longest step in one, so out of the world they
// are looked at before every step, and a body that could touch them within it
// finds them there. In the world they are looked at every fifth of a second
// (staying in a little longer only costs time). The dead hero's rag doll is
// always simulated.
void Player::KeepLimbsWhereTheyCanPush() {
  if (!activeModel) return;
  constexpr float kKeptIn = 0.2f;  // s
  // Game seconds of steps still covered by the last look, this step's included.
  float step = engine::Time::fixedDeltaTime();
  limbCheckIn_ -= step;
  if (!IsDead() && limbCheckIn_ >= 0) return;
  limbsIn_ = IsDead() || MovableBodyWithinLimbReach();
  limbCheckIn_ = limbsIn_ ? kKeptIn - step : 0;
  for (auto& part : activeModel->parts) {
    if (part) part->simulated = limbsIn_;
  }
}

bool Player::MovableBodyWithinLimbReach() {
  constexpr float kLongestLimb = 0.6f;  // from a bone to the far end of its shape
  // Beyond a step's travel: the position solver's corrections, the shapes' skins.
  constexpr float kSafeGap = 1;
  Vector2 lower = transform().position().xy(), upper = lower;
  for (auto& part : activeModel->parts) {
    if (!part) continue;
    Vector2 p = part->transform().position().xy();
    lower = {std::min(lower.x, p.x), std::min(lower.y, p.y)};
    upper = {std::max(upper.x, p.x), std::max(upper.y, p.y)};
  }
  float reach = kLongestLimb + engine::Physics::maxStepTranslation() + kSafeGap;
  // What the limbs meet; a trigger on a moving body hears them too.
  engine::PhysicsWorld& world = engine::Physics::world();
  return world.MovingBodyNear(lower - Vector2(reach, reach), upper + Vector2(reach, reach),
                              world.LayersMeeting(Layers::HeroLimbs), engine::QueryTriggerInteraction::Collide);
}

// ---- contacts ------------------------------------------------------------------

void Player::OnCollisionEnter(const engine::Collision& collision) {
  if (GameData::GameplayState != GameplayState::play || !collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  Vector3 contact = collision.contactCount() > 0 ? collision.GetContact(0).point : other.transform().position();
  if (auto wall = other.GetComponent<Wall>()) {
    if (state_ != PlayerState::FreeFall) return;
    moveDirection = (wall->transform().position() - transform().position()).normalized();
    if (webShooter) webShooter->SetWall(wall, contact);
    SetStateToIdle();
    return;
  }
  // The struck thing's own body only: an enemy's zones, weapon and limbs are not the enemy.
  if (auto target = other.GetComponent<IStrikable>()) {
    Strike(*target);
    return;
  }
  if (auto breakable = FindOn<IBreakableOnContact>(other)) {
    breakable->Break(contact, moveDirection);
    return;
  }
  if (IsTrap(other)) {
    Vector3 at = other.transform().position();
    TakeHit(-moveDirection);
    if (spikeHitFX) engine::Instantiate(spikeHitFX.resource, at, engine::Quaternion::identity());
    other.SetActive(false);  // a trap strikes once
    return;
  }
  if (auto pushable = FindOn<IPushable>(other)) PushCrate(*pushable, moveDirection);
}

void Player::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& go = other.gameObject();
  if (auto pushable = FindOn<IPushable>(go)) {
    PushCrate(*pushable, moveDirection);
  } else if (auto target = go.GetComponent<IStrikable>()) {
    Strike(*target);
  }
}

void Player::Strike(IStrikable& target) {
  RetractWeb();
  hookedItem = {};
  target.TakeHit(moveDirection);
  ShakeCamera();
}

void Player::PushCrate(IPushable& crate, Vector3 direction) {
  RetractWeb();
  hookedItem = {};
  crate.Push(direction);
}

// ---- hits, death, revive ---------------------------------------------------------

void Player::TakeHit(Vector3 direction) {
  if (IsDead()) return;
  TakePushBack(direction, true);
  if (animator) animator->PlayHitAnimation();
  ShakeCamera();
  if (damageSfx) damageSfx->Play();
  if (healthSystem) {
    healthSystem->Damage(1);
    playerHealth -= 1;
  }
  engine::Publish(runtime(), HeroHit{direction, healthSystem ? healthSystem->Health() : playerHealth});
  if (healthSystem && healthSystem->Health() <= 0) HandleDeath(direction);
}

void Player::TakePushBack(Vector3 direction, bool isHit) {
  // A shield's push must not lift a dead hero out of the rag doll.
  if (IsDead()) return;
  if (state_ == PlayerState::Idle) {
    switch (CurrentWallType()) {
      case WallType::Floor: direction = direction + Vector3::up() * direction.magnitude(); break;
      case WallType::Ceiling: direction = Vector3::down() * 0.01f; break;
      case WallType::RightWall: direction = Vector3::left() * 0.01f; break;
      case WallType::LeftWall: direction = Vector3::right() * 0.01f; break;
    }
  } else if (state_ == PlayerState::FreeFall) {
    direction = Vector3::zero();  // a falling hero is not pushed
  }
  SetStateToFreeFall(!isHit);
  if (_rigidbody) _rigidbody->AddForce(direction.normalized() * pushBackForce, engine::ForceMode::VelocityChange);
  if (isHit && hitFX) hitFX->Play();
}

void Player::HandleDeath(Vector3 direction) {
  SetState(PlayerState::Dead);
  aiming_ = false;
  if (animator) animator->Disable();
  if (playerIK) playerIK->Disable();
  if (arrowPointer) arrowPointer->Disable();
  RetractWeb();
  if (trailFX) trailFX->SetActive(false);
  if (activeModel) {
    Vector3 impulse = direction.normalized() * hitForceMagnitude;
    limbsIn_ = true;
    limbCheckIn_ = 0;
    for (auto& part : activeModel->parts) {
      if (!part) continue;
      part->simulated = true;  // the rag doll falls from this step on, whatever was near
      part->isKinematic = false;
      part->SetVelocity(Vector3::zero());
      part->AddForce(impulse, engine::ForceMode::Impulse);
    }
  }
  if (_collider) _collider->SetEnabled(false);
  if (_rigidbody) {
    _rigidbody->isKinematic = true;
    _rigidbody->constraints = kAllFrozen;
  }
  if (deathSound) deathSound->Play();
  if (deathSound2) deathSound2->Play();
  if (deathFX) deathFX->Play();
  engine::Publish(runtime(), HeroDied{direction});
}

void Player::Revive(Vector3 position) {
  if (animator) animator->Enable();
  if (trailFX) trailFX->SetActive(true);
  playerHealth = maxPlayerHealth;
  if (_collider) _collider->SetEnabled(true);
  if (_rigidbody) _rigidbody->isKinematic = false;
  if (activeModel) {
    for (auto& part : activeModel->parts) {
      if (part) part->isKinematic = true;
    }
  }
  SetCharacterModel(position);
  SetStateToIdle();
}

// ---- placement, model, health ------------------------------------------------------

void Player::SetCharacterModel(Vector3 pos) {
  // A stored choice that matches no model falls back to the first model, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    transform().SetPosition(pos);
    if (webShooter) webShooter->SetFloorWall();
    SetupHealthSystem();
    if (DressInSelectedModel()) return;
    if (allModels.empty() || !allModels.front()) return;  // nothing to dress in
    GameData::SetSelectedCharacter(allModels.front()->ID());
  }
}

bool Player::DressInSelectedModel() {
  CharacterId selected = GameData::SelectedCharacter();
  engine::Ref<PlayerModel> chosen;
  for (auto& m : allModels) {
    if (m && m->ID() == selected) {
      chosen = m;
      break;
    }
  }
  if (!chosen) return false;
  // Exactly one model is shown.
  for (auto& m : allModels) {
    if (m && m != chosen) m->gameObject().SetActive(false);
  }
  activeModel = chosen;
  chosen->gameObject().SetActive(true);
  if (animator) animator->Setup(chosen->animator);
  if (webShooter) webShooter->Setup(chosen->leftHandPos, chosen->rightHandPos);
  if (arrowPointer) arrowPointer->Setup(chosen->leftHandPos, chosen->rightHandPos);
  if (playerIK) {
    playerIK->bodyIK = chosen->fullBodyIK;
    playerIK->lookAtIK = chosen->lookAtIK;
    playerIK->Disable();
  }
  return true;
}

void Player::SetupHealthSystem() {
  auto gm = GameManager::Instance;
  if (gm && gm->isTutorial) {
    // Tutorial heroes cannot be hurt.
    if (healthBarCanvas) healthBarCanvas->SetActive(false);
    healthSystem = nullptr;
    return;
  }
  playerHealth = maxPlayerHealth;
  healthSystem = std::make_shared<Orvel::Utilities::HealthSystem>(maxPlayerHealth, maxPlayerHealth);
  if (healthBarShrink) healthBarShrink->Initialize(healthSystem);
}

void Player::HideHealthBar() {
  if (healthBarShrink) healthBarShrink->HideHealthBar();
}

static engine::Registration<Player> playerReg("Player", [](auto& f) {
  f.Field("arrowPointer", &Player::arrowPointer);
  f.Field("webShooter", &Player::webShooter);
  f.Field("animator", &Player::animator);
  f.Field("allModels", &Player::allModels);
  f.Field("playerIK", &Player::playerIK);
  f.Field("trailFX", &Player::trailFX);
  f.Field("wallOffset", &Player::wallOffset);
  f.Field("moveSpeed", &Player::moveSpeed);
  f.Field("minDistanceThreshold", &Player::minDistanceThreshold);
  f.Field("moveDelay", &Player::moveDelay);
  f.Field("hookReelInSpeed", &Player::hookReelInSpeed);
  f.Field("reelInDelay", &Player::reelInDelay);
  f.Field("_collider", &Player::_collider);
  f.Field("_rigidbody", &Player::_rigidbody);
  f.Field("hitFX", &Player::hitFX);
  f.Field("deathFX", &Player::deathFX);
  f.Field("spikeHitFX", &Player::spikeHitFX);
  f.Field("maxPlayerHealth", &Player::maxPlayerHealth);
  f.Field("healthBarCanvas", &Player::healthBarCanvas);
  f.Field("healthBarShrink", &Player::healthBarShrink);
  f.Field("pushBackForce", &Player::pushBackForce);
  f.Field("hitForceMagnitude", &Player::hitForceMagnitude);
  f.Field("damageSfx", &Player::damageSfx);
  f.Field("deathSound", &Player::deathSound);
  f.Field("deathSound2", &Player::deathSound2);
});
