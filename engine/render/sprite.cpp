/*
 * Loads sprites as shared records of path, file and size, kept in one cache for the process, and
 * lets component fields store them by resource path.
 */
#include "engine/render/sprite.h"

#include <SDL_image.h>

#include <map>
#include <mutex>

#include "engine/field_codec.h"
#include "engine/runtime.h"

namespace engine {

SpritePtr LoadSprite(std::string_view path) {
  static std::mutex mutex;
  static std::map<std::string, SpritePtr, std::less<>> cache;
  std::filesystem::path file = Runtime::Current().resources().root() / (std::string(path) + ".png");
  std::string key = file.string();
  // Held through the load, so two threads asking for the same file decode it once.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SDL_Surface* s = IMG_Load(key.c_str());
  // Thrown before the cache is filled, so a later call tries the file again.
  if (!s) throw ContentError(key + ": cannot load sprite '" + std::string(path) + "': " + IMG_GetError());
  // Just the size is kept from the decoded image; its pixels are freed below.
  auto sprite = std::make_shared<Sprite>(Sprite{std::string(path), key, s->w, s->h});
  SDL_FreeSurface(s);
  cache.emplace(key, sprite);
  return sprite;
}

Json FieldCodec<SpritePtr>::Write(const SpritePtr& v, SaveContext&) { return v ? Json(v->path) : Json(nullptr); }

void FieldCodec<SpritePtr>::Read(SpritePtr& v, const Json& j, LoadContext&) {
  ReadAssetPath(v, j, "a sprite", [](const std::string& path) { return LoadSprite(path); });
}

}  // namespace engine
