/*
 * Builds live object trees from JSON nodes and writes live trees back as JSON. Every Instantiate
 * ends in BuildTree: a resource brings its parsed data, while a live original is first saved by
 * SaveObjectTree and then rebuilt from that JSON. Builder recurses through the nodes, finishing an
 * object's own keys and components before its children, and hands each included template to a
 * nested Builder with its own LoadContext but the same BuildChain. Deferred work runs once the
 * tree it belongs to stands, and a requested pose is applied last.
 */
#include "engine/object_tree.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/component_registry.h"
#include "engine/runtime.h"

namespace engine {

namespace {

// ApplyNodeKeys rejects a key that is not listed here, so a new node key must be added to this set
// as well as to the code that reads it.
const std::set<std::string, std::less<>> kNodeKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                      "rotation", "scale", "components", "children", "template"};

// Shared by a file's builder and those of the templates it includes.
struct BuildChain {
  std::vector<std::string> resources;  // the files being built, outermost first
  int depth = 0;                       // nesting of the object being built
};

struct Builder {
  Runtime& rt;
  LoadContext& ctx;
  BuildChain& chain;

  [[noreturn]] void Fail(const std::string& where, const std::string& what) { ctx.Fail(where, what); }

  // An absent key leaves out untouched, so callers fill it beforehand with the value that should
  // then hold. A FieldError gains the object and key here on its way to Fail.
  template <class T>
  void ReadValue(const Json& node, const char* key, T& out, const std::string& where) {
    if (!node.contains(key)) return;
    try {
      FieldCodec<T>::Read(out, node[key], ctx);
    } catch (const FieldError& e) {
      Fail(where, std::string("'") + key + "': " + e.what());
    }
  }

  void ApplyNodeKeys(GameObject& go, const Json& node, const std::string& where) {
    // All keys are checked before the first value is set, so an unknown one stops the build early.
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (!kNodeKeys.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
    }
    ReadValue(node, "name", go.name, where);
    ReadValue(node, "tag", go.tag, where);
    if (node.contains("layer")) {
      int layer = 0;
      ReadValue(node, "layer", layer, where);
      if (layer < 0 || layer > 31) Fail(where, "'layer': " + std::to_string(layer) + " is outside 0-31");
      go.SetLayer(layer);
    }
    Transform& t = go.transform();
    // Starting from the transform's present values makes an absent key write back what was there;
    // on a template instance that is the template's own pose.
    Vector3 position = t.localPosition(), scale = t.localScale();
    Quaternion rotation = t.localRotation();
    ReadValue(node, "position", position, where);
    ReadValue(node, "rotation", rotation, where);
    ReadValue(node, "scale", scale, where);
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
    // Kept within the world, so nothing built from content trips the physics.
    auto within = [&](const char* key, Vector3 v, float limit) {
      for (float c : {v.x, v.y, v.z}) {
        // Written as a negated <= so that NaN, which fails every comparison, is refused too. With
        // a limit of 1000, -1000 passes and 1000.5 fails.
        if (!(std::fabs(c) <= limit)) {
          Fail(where, std::string("'") + key + "': " + Json(c).dump() + " is outside -" + Json(limit).dump() + " to " +
                          Json(limit).dump());
        }
      }
    };
    if (node.contains("position")) within("position", t.localPosition(), kWorldExtent);
    if (node.contains("scale")) within("scale", t.localScale(), kMaxScale);
    if (node.contains("active")) {
      bool active = true;
      ReadValue(node, "active", active, where);
      go.SetActive(active);
    }
  }

  // With mergeByType, used for template instances, an entry changes the component of its type that
  // the object already has. Without it each entry adds a component, so two entries of one type
  // give two.
  void ApplyComponents(GameObject& go, const Json& node, const std::string& where, bool mergeByType) {
    if (!node.contains("components")) return;
    const Json& list = node["components"];
    if (!list.is_array()) Fail(where, "'components': expected a list");
    for (const Json& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        Fail(where, "each component needs a \"type\"");
      }
      std::string typeName = entry["type"].get<std::string>();
      const ComponentType* type = ComponentRegistry::Find(typeName);
      std::string cwhere = where + ", component '" + typeName + "'";
      if (!type) Fail(cwhere, "unknown component type");
      Component* target = nullptr;
      if (mergeByType) {
        // The loop does not stop at a match, so the last living component of the type is the one
        // changed. One added by an earlier entry of this list counts as well.
        for (auto& c : go.components()) {
          if (c->type() == type && c->isAlive()) target = c.get();
        }
      }
      if (!target) target = &go.AddComponent(type->create(), type->type);
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* field = type->FindField(it.key());
        std::string fwhere = cwhere + ", field '" + it.key() + "'";
        if (!field) Fail(fwhere, "unknown field");
        ctx.location = fwhere;
        try {
          field->read(*target, it.value(), ctx);
        } catch (const FieldError& e) {
          Fail(fwhere, e.what());
        }
      }
    }
  }

  GameObject& Build(const Json& node, Transform* parent, const std::string& parentPath) {
    // Counts this object while its Build runs; the destructor takes it back on return and on a
    // throw, so siblings start from the same depth. The root is level 1, hence 64 passes and 65
    // fails. An instance node and its template's root each take a level, though they make one
    // object.
    struct Level {
      int& depth;
      explicit Level(int& d) : depth(++d) {}
      ~Level() { --depth; }
    } level(chain.depth);
    if (!node.is_object()) Fail(parentPath.empty() ? "root" : "child of '" + parentPath + "'", "expected an object");
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string where = "object '" + path + "'";
    if (chain.depth > kMaxTreeDepth) {
      Fail(where, "objects nest deeper than " + std::to_string(kMaxTreeDepth) + " levels");
    }
    GameObject* go = nullptr;
    if (node.contains("template")) {
      if (!node["template"].is_string()) Fail(where, "'template': expected a resource path");
      std::string tpath = node["template"].get<std::string>();
      ResourcePtr res;
      try {
        res = Resources::Load(tpath);
      } catch (const ContentError& e) {
        Fail(where, std::string("'template': ") + e.what());
      }
      auto& files = chain.resources;
      // The list holds just the files still being built, so using one template twice side by side
      // is fine. If A includes B and B includes A, the list is A, B when A comes up again, and the
      // message reads A -> B -> A.
      if (std::find(files.begin(), files.end(), res->path) != files.end()) {
        std::string cycle;
        for (auto it = std::find(files.begin(), files.end(), res->path); it != files.end(); ++it) cycle += *it + " -> ";
        Fail(where, "'template': templates include themselves: " + cycle + res->path);
      }
      // The template resolves its own references within itself.
      LoadContext inner;
      inner.file = res->file.string();
      Builder nested{rt, inner, chain};
      files.push_back(res->path);
      go = &nested.Build(res->data, parent, "");
      files.pop_back();
      inner.root = go;
      // Runs before the overrides below and before the instance's children are added, so the
      // template's deferred work sees the tree as its own file describes it.
      inner.RunDeferred();
      ApplyNodeKeys(*go, node, where);
      ApplyComponents(*go, node, where, true);
    } else {
      go = &rt.CreateObject(name, parent);
      // Set before any key is read, so that a failure further down leaves BuildTree a root to
      // destroy. Later objects of the same context find it set.
      if (!ctx.root) ctx.root = go;
      ApplyNodeKeys(*go, node, where);
      ApplyComponents(*go, node, where, false);
    }
    if (!ctx.root) ctx.root = go;
    if (node.contains("children")) {
      const Json& kids = node["children"];
      if (!kids.is_array()) Fail(where, "'children': expected a list");
      // On a template instance these come after the template's own children, which the nested
      // Build has already made.
      for (const Json& k : kids) Build(k, &go->transform(), path);
    }
    return *go;
  }
};

// An empty resource, as for a copy, starts the chain with no file. A null position or rotation
// leaves the root with what the data gave it.
Ref<GameObject> BuildTree(const Json& data, const std::string& file, const std::string& resource, Transform* parent,
                          const std::vector<Ref<GameObject>>* externals, const Vector3* position,
                          const Quaternion* rotation) {
  Runtime& rt = Runtime::Current();
  LoadContext ctx;
  ctx.file = file;
  ctx.externals = externals;
  // Must be paired with EndBuild on both ways out; the failing one destroys the partial tree first
  // and then rethrows.
  rt.BeginBuild();
  GameObject* root = nullptr;
  try {
    BuildChain chain;
    if (!resource.empty()) chain.resources.push_back(resource);
    Builder b{rt, ctx, chain};
    root = &b.Build(data, parent, "");
    ctx.root = root;
    // Waits until all the children exist, since a reference may name an object that is built later
    // than the one holding it.
    ctx.RunDeferred();
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
  } catch (...) {
    // Leave nothing half-built behind: every object made so far is the root's subtree.
    if (ctx.root) rt.Destroy(*ctx.root);
    rt.EndBuild();
    throw;
  }
  rt.EndBuild();
  return root->ref();
}

}  // namespace

Ref<GameObject> Instantiate(const ResourcePtr& resource, Transform* parent) {
  return BuildTree(resource->data, resource->file.string(), resource->path, parent, nullptr, nullptr, nullptr);
}

Ref<GameObject> Instantiate(const ResourcePtr& resource, Vector3 position, Quaternion rotation, Transform* parent) {
  return BuildTree(resource->data, resource->file.string(), resource->path, parent, nullptr, &position, &rotation);
}

Json SaveObjectTree(GameObject& root, SaveContext& ctx) {
  // A std::function because the lambda has to call itself by name for the children. Dead
  // components and destroyed children are left out.
  std::function<Json(GameObject&)> save = [&](GameObject& go) {
    Json node = Json::object();
    node["name"] = go.name;
    node["tag"] = go.tag;
    node["layer"] = go.layer();
    node["active"] = go.activeSelf();
    node["position"] = FieldCodec<Vector3>::Write(go.transform().localPosition(), ctx);
    const Quaternion& q = go.transform().localRotation();
    node["rotation"] = FieldCodec<Quaternion>::Write(q, ctx);
    node["scale"] = FieldCodec<Vector3>::Write(go.transform().localScale(), ctx);
    Json comps = Json::array();
    for (auto& c : go.components()) {
      if (!c->isAlive()) continue;
      const ComponentType* type = c->type();
      // Without a field table the component cannot be written, so the whole save fails rather than
      // dropping it from the copy.
      if (!type) throw std::logic_error("cannot copy '" + go.name + "': a component has no field table");
      Json e = Json::object();
      e["type"] = type->name;
      for (const FieldInfo& f : type->fields) e[f.name] = f.write(*c, ctx);
      comps.push_back(std::move(e));
    }
    node["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* t : go.transform().children()) {
      if (!t->gameObject().isDestroyed()) kids.push_back(save(t->gameObject()));
    }
    node["children"] = std::move(kids);
    return node;
  };
  ctx.root = &root;
  return save(root);
}

namespace {
Ref<GameObject> Copy(GameObject& original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  SaveContext save;
  Json data = SaveObjectTree(original, save);
  // Only the root is renamed: copying "Enemy" gives "Enemy(Clone)", and its children keep their
  // names.
  data["name"] = original.name + "(Clone)";
  // Euler angles round-trip lossily: keep the exact rotation.
  Quaternion rot = rotation ? *rotation : original.transform().rotation();
  Vector3 pos = position ? *position : original.transform().position();
  // Both poses are passed even when the caller gave none, so the copy stands where the original
  // does, whatever its new parent. The externals gathered while saving go along for the references
  // that leave the tree.
  return BuildTree(data, "copy of '" + original.name + "'", "", parent, &save.externals, &pos, &rot);
}
}  // namespace

Ref<GameObject> Instantiate(GameObject& original, Transform* parent) { return Copy(original, parent, nullptr, nullptr); }

Ref<GameObject> Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return Copy(original, parent, &position, &rotation);
}

}  // namespace engine
