/*
 * Makes ShopPanel loadable by name and lists the fields its content file can fill. The fields are
 * declared in ShopScreenParts, which ShopManager also inherits, so BuildPanel can copy them across
 * in one assignment.
 */
#include "game/shop/shop_panel.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

static engine::Registration<ShopPanel> shopPanelReg("ShopPanel", [](auto& f) {
  using P = ShopScreenParts;
  // The strings are the keys used in the content, so renaming one means changing the panel's file
  // too.
  f.Field("characterModalsParent", &P::characterModalsParent);
  f.Field("PlayerShadow", &P::PlayerShadow);
  f.Field("characterSelection", &P::characterSelection);
  f.Field("randomUnlockPriceText", &P::randomUnlockPriceText);
  f.Field("canvasGroup", &P::canvasGroup);
  f.Field("categories", &P::categories);
  f.Field("characterUnlock", &P::characterUnlock);
  f.Field("hideOnFreeUnlock", &P::hideOnFreeUnlock);
  f.Field("showOnFreeUnlock", &P::showOnFreeUnlock);
  f.Field("unlockScreenOffset", &P::unlockScreenOffset);
  f.Field("categoryBtns", &P::categoryBtns);
  f.Field("closeBtn", &P::closeBtn);
  f.Field("unlockRandomWithCashBtn", &P::unlockRandomWithCashBtn);
  f.Field("unlockRandomWithVideoBtn", &P::unlockRandomWithVideoBtn);
  f.Field("unlockBtn", &P::unlockBtn);
  f.Field("unlockOnVideoBtn", &P::unlockOnVideoBtn);
  f.Field("loseBtn", &P::loseBtn);
});
