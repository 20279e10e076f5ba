/*
 * Builds trees of game objects from JSON or from a live object, and writes a live object back as
 * JSON. BuildBatch frames each build: inside a runtime batch it creates the objects, resolves the
 * references BuildContext collected meanwhile, then hands the roots over to be woken. File entries
 * go through BuildObject, which turns to BuildFromTemplate for template entries; a clone is
 * recorded as an ObjectPlan and replayed by BuildCopy. Record and SerializeObject walk the same
 * data in parallel, as do BuildCopy and BuildObject, so a change to one usually needs its twin
 * changed too.
 */
#include "engine/core/ObjectBuilder.h"

#include <algorithm>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {

namespace {

using json = nlohmann::json;

// Reading a file: references wait until every object of the file exists.
class BuildContext final : public FieldContext {
 public:
  BuildContext(std::string source, bool fromFile) : source_(std::move(source)), fromFile_(fromFile) {}
  // Copies of live objects keep whatever the game moved them to; files are checked.
  bool ChecksWorldBounds() const override { return fromFile_; }
  bool fromFile() const { return fromFile_; }
  // A mark for DropPendingFrom: taken before an object's fields are read, it separates that
  // object's references from earlier ones.
  size_t PendingCount() const { return pending_.size(); }
  // References of an object that was left out: their slots are gone with it.
  void DropPendingFrom(size_t count) { pending_.resize(std::min(count, pending_.size())); }

  void DeferReference(std::string path, std::function<void(GameObject*)> assign) override {
    pending_.push_back({std::move(path), std::move(assign)});
  }
  // A build reads fields, so it has no references to write out.
  json NameReference(const Object*) override { return nullptr; }
  std::string Source() const override { return source_; }

  // Runs once the roots and their children exist, so a reference may point forward to an object
  // built later. A path that matches nothing is logged, and its slot is still assigned, with null.
  void Resolve(const std::vector<GameObject*>& roots) {
    for (auto& p : pending_) {
      GameObject* target = Find(roots, p.path);
      if (!target) Debug::LogWarning(source_ + ": no object \"" + p.path + "\" for a reference");
      p.assign(target);
    }
    pending_.clear();
  }

 private:
  // Three forms of path: "#0/2/1" goes by position, "$id:57" by instance ID among live objects,
  // and anything else by name, with or without a leading slash. "/A/B/C" looks for a root named A
  // and asks it for "B/C".
  static GameObject* Find(const std::vector<GameObject*>& roots, const std::string& path) {
    if (path.empty()) return nullptr;
    if (path[0] == '#') return FindByIndex(roots, path.substr(1));
    if (path.rfind("$id:", 0) == 0) return FindById(std::stoi(path.substr(4)));
    std::string_view rest(path);
    if (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    auto slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    for (GameObject* root : roots) {
      if (root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      // A miss does not end the search: root names may repeat, and a later root of the same name
      // may hold the child.
      if (GameObject* found = root->FindChild(rest.substr(slash + 1))) return found;
    }
    return nullptr;
  }
  // "#0/2/1": root 0, its child 2, that one's child 1. Copies use it: names may repeat.
  static GameObject* FindByIndex(const std::vector<GameObject*>& roots, const std::string& path) {
    GameObject* cur = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      // The '#' is already cut off, so "0/2/1" reads 0, 2, 1. On the last piece `end` is npos and
      // substr stops at the end of the text. A piece that is not a number makes stoi throw, which
      // BuildBatch logs.
      int index = std::stoi(path.substr(start, end - start));
      if (!cur) {
        if (index < 0 || index >= static_cast<int>(roots.size())) return nullptr;
        cur = roots[static_cast<size_t>(index)];
      } else {
        if (index < 0 || index >= cur->transform()->childCount()) return nullptr;
        cur = cur->transform()->GetChild(index)->gameObject();
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return cur;
  }
  static GameObject* FindById(int id) {
    // A scan over the runtime's objects; dead ones still in the list are passed over, so a
    // reference to a destroyed object resolves to null.
    for (auto& o : Runtime::Get().objects())
      if (o->IsAlive() && o->GetInstanceID() == id) return o.get();
    return nullptr;
  }

  struct Pending {
    std::string path;
    std::function<void(GameObject*)> assign;
  };
  std::string source_;
  bool fromFile_;
  std::vector<Pending> pending_;
};

// The templates being built, outermost first: one that appears in its own chain is a cycle.
std::vector<std::string>& TemplateChain() {
  // One list shared by nested builds: each template gets a BuildContext of its own, which knows
  // nothing of the templates around it.
  static std::vector<std::string> chain;
  return chain;
}

constexpr size_t kMaxTemplateNesting = 32;

// Builds an object's own part; an out-of-bounds value removes the object again.
template <class Fill>
bool FillOrSkip(GameObject* go, BuildContext& context, size_t pendingBefore, Fill fill) {
  // Only OutOfWorldBounds is handled here and costs just this object; another exception passes
  // through to BuildBatch and ends the whole build.
  try {
    fill();
    return true;
  } catch (const OutOfWorldBounds& e) {
    // The deferred assignments belong to components about to be destroyed, so they must go before
    // Resolve can call them. With 5 pending before the object and 2 added by it, the list shrinks
    // from 7 back to 5.
    context.DropPendingFrom(pendingBefore);
    // Logged before the destruction, as the message still needs the object's name.
    Debug::LogError(context.Source() + ": object \"" + go->name() + "\" left out: " + e.what());
    Runtime::Get().DestroyImmediate(go);
    return false;
  }
}

// Writing a copy: references inside the copied tree become index paths, others keep
// pointing at the same object.
class SerializeContext final : public FieldContext {
 public:
  explicit SerializeContext(const GameObject& root) : root_(root) {}
  // Writing meets no paths to resolve, so nothing is kept.
  void DeferReference(std::string, std::function<void(GameObject*)>) override {}
  // A component is named by the game object that carries it; a null target, or one that is neither
  // a game object nor a component, is written as null.
  json NameReference(const Object* target) override {
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    if (!go)
      if (auto* c = dynamic_cast<const Component*>(target)) go = c->gameObject();
    if (!go) return nullptr;
    // Sibling indices are gathered from the target upward, so they are reversed for the path:
    // child 1 of the root's child 2 gathers {1, 2} and gives "#0/2/1". The root itself gathers
    // nothing and gives "#0".
    std::vector<int> indices;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
      if (t == root_.transform()) {
        std::string path = "#0";
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) path += "/" + std::to_string(*it);
        return path;
      }
      indices.push_back(t->GetSiblingIndex());
    }
    // The climb passed the top without meeting the copied root, so the target lies outside the
    // copy and is named by its ID, which BuildContext::Find looks up among live objects.
    return "$id:" + std::to_string(go->GetInstanceID());
  }
  std::string Source() const override { return "copy of " + root_.name(); }

 private:
  const GameObject& root_;
};

// An integer is taken as it stands and a string is looked up by name; an unknown name or another
// kind of value gives layer 0.
int ReadLayer(const json& j) {
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_string()) {
    int layer = LayerMask::NameToLayer(j.get<std::string>());
    return layer < 0 ? 0 : layer;
  }
  return 0;
}

// The member `key` of an object entry, or null when it has none.
const json* Member(const json& j, std::string_view key) {
  // find gives end() for a value that is not an object as well, so that reads as "no such member".
  // The pointer leads into `j` and is good only as long as `j` is.
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Lives for the whole process, so a reference to it can stand in for a missing "transform" entry.
const json& EmptyObject() {
  static const json empty = json::object();
  return empty;
}

// "enabled" is applied after the component has read its own fields, and only to a Behaviour;
// without the entry the component keeps the state it has.
void ApplyComponentFields(Component& component, const json& data, FieldContext& context) {
  Fields reader(data, context);
  component.Describe(reader);
  if (const json* enabled = Member(data, "enabled"))
    if (auto* b = dynamic_cast<Behaviour*>(&component)) b->SetEnabled(enabled->get<bool>());
}

// Declared early because BuildObject and BuildFromTemplate call each other.
GameObject* BuildObject(const json& j, Scene* scene, Transform* parent, BuildContext& context, int depth);

GameObject* BuildFromTemplate(const json& j, const json& templateName, Scene* scene, Transform* parent,
                              BuildContext& context, int depth) {
  const std::string path = templateName.get<std::string>();
  std::vector<std::string>& chain = TemplateChain();
  // The chain holds only templates still under construction, so using one template twice side by
  // side is fine. If A holds B and B holds A, the chain is {A, B} when A comes up again, and the
  // message ends in "A -> B -> A". The length limit also stops long chains without a repeat.
  if (std::find(chain.begin(), chain.end(), path) != chain.end() || chain.size() >= kMaxTemplateNesting) {
    std::string trail;
    for (const std::string& link : chain) trail += link + " -> ";
    throw std::runtime_error((chain.size() >= kMaxTemplateNesting ? "templates nest more than " +
                                                                        std::to_string(kMaxTemplateNesting) + " deep: "
                                                                  : "a template contains itself: ") +
                             trail + path);
  }
  const json* file = Resources::LoadJson(path);
  if (!file) {
    Debug::LogError(context.Source() + ": no template \"" + path + "\"");
    return nullptr;
  }
  const json* objects = Member(*file, "objects");
  // Only the first entry of "objects" is built; an empty list makes at(0) throw. `root` refers
  // into the loaded file, which must stay in place while it is built.
  const json& root = objects ? objects->at(0) : *file;
  // A nested template keeps its own references; it is built as its own file.
  BuildContext inner(path, context.fromFile());
  chain.push_back(path);
  // Takes the name off again on each way out, exceptions included; a name left behind would make
  // the next use of this template look like a cycle.
  struct Pop {
    std::vector<std::string>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{chain};
  // The depth carries on from the entry that named the template, so nesting through templates
  // counts toward the same limit.
  GameObject* go = BuildObject(root, scene, parent, inner, depth + 1);
  if (!go) return nullptr;
  // Resolved before the name below is overridden, since the template's own paths may begin with
  // its root's original name.
  inner.Resolve({go});
  if (const json* name = Member(j, "name")) go->SetName(name->get<std::string>());
  if (const json* active = Member(j, "active")) go->SetActiveSelfUnwoken(active->get<bool>());
  const json* transform = Member(j, "transform");
  // The transform entry is written in the outer file, so its references are deferred to the outer
  // context. A value out of bounds here removes the whole template instance, children included.
  if (transform && !FillOrSkip(go, context, context.PendingCount(),
                               [&] { ApplyComponentFields(*go->transform(), *transform, context); })) {
    return nullptr;
  }
  return go;
}

GameObject* BuildObject(const json& j, Scene* scene, Transform* parent, BuildContext& context, int depth) {
  // Files cannot nest deeper than the JSON reader allows; copies of live objects can.
  if (depth > JsonText::kMaxDepth) throw std::runtime_error("objects nest more than " +
                                                             std::to_string(JsonText::kMaxDepth) + " deep");
  if (!j.is_object()) throw std::runtime_error("an object entry is not a JSON object");
  if (const json* templateName = Member(j, "template"))
    return BuildFromTemplate(j, *templateName, scene, parent, context, depth);

  Runtime& rt = Runtime::Get();
  // Taken before any field is read, so that leaving this object out drops its own references and
  // no earlier ones.
  const size_t pendingBefore = context.PendingCount();
  GameObject* go = rt.NewObject(j.value("name", std::string("GameObject")), scene);
  const json* transform = Member(j, "transform");
  const json& tj = transform ? *transform : EmptyObject();
  // The transform type is settled first, because the parent link and the fields below are applied
  // to whatever go->transform() is by then.
  if (std::string type = tj.value("type", std::string("Transform")); type != "Transform") {
    go->ReplaceTransform(type);
  }
  if (parent) go->transform()->SetParent(parent, false);
  go->SetTag(j.value("tag", std::string("Untagged")));
  if (const json* layer = Member(j, "layer")) go->SetLayer(ReadLayer(*layer));
  go->SetActiveSelfUnwoken(j.value("active", true));
  const json* components = Member(j, "components");
  const bool filled = FillOrSkip(go, context, pendingBefore, [&] {
    ApplyComponentFields(*go->transform(), tj, context);
    // Ends only the fill, which still counts as a success; the children are built afterwards.
    if (!components) return;
    for (const json& cj : *components) {
      const std::string type = cj.value("type", std::string());
      Component* c = go->AddComponent(type);
      // An unknown type costs only that component; the object and its other components are still
      // built.
      if (!c) {
        Debug::LogError(context.Source() + ": unknown component type \"" + type + "\" on " + go->name());
        continue;
      }
      ApplyComponentFields(*c, cj, context);
    }
  });
  if (!filled) return nullptr;
  // Children come after the object's own part has succeeded, so an object left out never starts
  // them. A child that is left out returns null, which is ignored here: its parent and siblings
  // stay.
  if (const json* children = Member(j, "children"))
    for (const json& child : *children) BuildObject(child, scene, go->transform(), context, depth + 1);
  return go;
}

// Writes the form BuildObject reads. Each component describes itself through the same Describe
// that reads it, with Fields in write mode.
json SerializeObject(const GameObject& go, FieldContext& context) {
  json j;
  j["name"] = go.name();
  j["tag"] = go.tag();
  j["layer"] = go.layer();
  j["active"] = go.activeSelf();
  json components = json::array();
  for (const auto& c : go.components()) {
    const std::string& type = ComponentRegistry::NameOf(typeid(*c));
    json cj;
    Fields writer(Fields::Mode::Write, cj, context);
    c->Describe(writer);
    // The transform sits among the components but has its own member in the file form. It falls
    // back to "Transform" when its type is unregistered; another unregistered component is logged
    // and skipped, as it could not be created again by name.
    if (c.get() == go.transform()) {
      cj["type"] = type.empty() ? "Transform" : type;
      j["transform"] = std::move(cj);
      continue;
    }
    if (type.empty()) {
      Debug::LogError("A component of " + go.name() + " cannot be copied: its type is not registered");
      continue;
    }
    cj["type"] = type;
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
    components.push_back(std::move(cj));
  }
  j["components"] = std::move(components);
  json children = json::array();
  // Sibling order matters: the index paths from NameReference count on the copy's children
  // standing in the same positions.
  for (int i = 0; i < go.transform()->childCount(); ++i)
    children.push_back(SerializeObject(*go.transform()->GetChild(i)->gameObject(), context));
  j["children"] = std::move(children);
  return j;
}

// A copy's objects as the original holds them, taken whole before the copy is built (a
// copy placed under its own original must not copy itself), without the file form.
struct ComponentPlan {
  std::string type;
  FieldTape fields;
};
// The plan holds values rather than pointers to the original's objects, so building from it does
// not depend on the original staying unchanged.
struct ObjectPlan {
  std::string name, tag, transformType;
  int layer = 0;
  bool active = true;
  FieldTape transform;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
};

// Takes what SerializeObject writes, in the same order and with the same overrides.
void Record(const GameObject& go, ObjectPlan& plan, FieldContext& context) {
  plan.name = go.name();
  plan.tag = go.tag();
  plan.layer = go.layer();
  plan.active = go.activeSelf();
  for (const auto& c : go.components()) {
    const std::string& type = ComponentRegistry::NameOf(typeid(*c));
    FieldTape tape;
    // The context turns references into paths while recording, so the tape carries "#0/..." or
    // "$id:..." texts that BuildContext resolves in the copy.
    Fields writer(Fields::Mode::Write, tape, context);
    c->Describe(writer);
    if (c.get() == go.transform()) {
      plan.transformType = type.empty() ? "Transform" : type;
      tape.Put("type", plan.transformType, context);
      plan.transform = std::move(tape);
      continue;
    }
    if (type.empty()) {
      Debug::LogError("A component of " + go.name() + " cannot be copied: its type is not registered");
      continue;
    }
    tape.Put("type", type, context);
    // Put after the component's own fields, matching ApplyTape, which takes "enabled" after
    // Describe.
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) tape.Put("enabled", b->enabled(), context);
    plan.components.push_back({type, std::move(tape)});
  }
  // Sized once before the recursion, so the child plans are filled in place and do not move while
  // they are being recorded.
  plan.children.resize(static_cast<size_t>(go.transform()->childCount()));
  for (int i = 0; i < go.transform()->childCount(); ++i)
    Record(*go.transform()->GetChild(i)->gameObject(), plan.children[static_cast<size_t>(i)], context);
}

void ApplyTape(Component& component, const FieldTape& tape, FieldContext& context) {
  // Reading moves a position along the tape, so it is set back to the start first.
  tape.Rewind();
  // Reading takes nothing away from the tape; the const is the caller's promise.
  FieldTape& fields = const_cast<FieldTape&>(tape);
  Fields reader(Fields::Mode::Read, fields, context);
  component.Describe(reader);
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    bool enabled = false;
    if (fields.Take("enabled", enabled, context)) b->SetEnabled(enabled);
  }
}

// Builds what BuildObject builds from a copy's file form, in the same order.
GameObject* BuildCopy(const ObjectPlan& plan, Scene* scene, Transform* parent, BuildContext& context, int depth) {
  if (depth > JsonText::kMaxDepth) throw std::runtime_error("objects nest more than " +
                                                             std::to_string(JsonText::kMaxDepth) + " deep");
  Runtime& rt = Runtime::Get();
  const size_t pendingBefore = context.PendingCount();
  GameObject* go = rt.NewObject(plan.name, scene);
  // As in BuildObject, the type comes before the parent link and the fields, which go to the
  // transform present at that point.
  if (plan.transformType != "Transform") go->ReplaceTransform(plan.transformType);
  if (parent) go->transform()->SetParent(parent, false);
  go->SetTag(plan.tag);
  go->SetLayer(plan.layer);
  go->SetActiveSelfUnwoken(plan.active);
  const bool filled = FillOrSkip(go, context, pendingBefore, [&] {
    ApplyTape(*go->transform(), plan.transform, context);
    for (const ComponentPlan& cp : plan.components) {
      Component* c = go->AddComponent(cp.type);
      if (!c) {
        Debug::LogError(context.Source() + ": unknown component type \"" + cp.type + "\" on " + go->name());
        continue;
      }
      ApplyTape(*c, cp.fields, context);
    }
  });
  if (!filled) return nullptr;
  // Built in recorded order, which keeps the positions that "#0/2/1" paths rely on.
  for (const ObjectPlan& child : plan.children) BuildCopy(child, scene, go->transform(), context, depth + 1);
  return go;
}

}  // namespace

// What every build shares: references resolved once all objects exist, then the roots
// placed and woken together.
template <class BuildRoots>
std::vector<GameObject*> ObjectBuilder::BuildBatch(const std::string& source, const std::function<void(GameObject&)>& beforeWake,
                                                 bool fromFile, BuildRoots build) {
  Runtime& rt = Runtime::Get();
  BuildContext context(source, fromFile);
  std::vector<GameObject*> roots;
  // Pairs with EndBatch below. Catching exceptions in between keeps a failed build from leaving
  // the batch open.
  rt.BeginBatch();
  try {
    // `build` fills `roots` as it goes, so roots finished before an exception are still placed,
    // woken and returned. Such an exception also skips Resolve, and with it the outer context's
    // pending references.
    build(context, roots);
    context.Resolve(roots);
  } catch (const std::exception& e) {
    Debug::LogError(source + ": " + e.what());
  }
  for (GameObject* root : roots) {
    // Runs after references are resolved and before the active state is refreshed, so the callback
    // sees a complete tree and can still move it.
    if (beforeWake) beforeWake(*root);
    root->RefreshActiveInHierarchy();
  }
  rt.EndBatch(roots);
  return roots;
}

std::vector<GameObject*> ObjectBuilder::BuildFile(const json& file, Scene* scene, Transform* parent,
                                                  const std::string& source,
                                                  const std::function<void(GameObject&)>& beforeWake, bool fromFile) {
  return BuildBatch(source, beforeWake, fromFile, [&](BuildContext& context, std::vector<GameObject*>& roots) {
    // A file is either a list under "objects" or a single object entry. Entries left out give null
    // and are not added, so the result may be shorter than the list.
    if (const json* objects = Member(file, "objects")) {
      for (const json& j : *objects)
        if (GameObject* go = BuildObject(j, scene, parent, context, 0)) roots.push_back(go);
    } else if (GameObject* go = BuildObject(file, scene, parent, context, 0)) {
      roots.push_back(go);
    }
  });
}

std::vector<GameObject*> ObjectBuilder::Build(const json& file, Scene* scene, Transform* parent,
                                              const std::string& source,
                                              const std::function<void(GameObject&)>& beforeWake) {
  return BuildFile(file, scene, parent, source, beforeWake, true);
}

GameObject* ObjectBuilder::BuildTemplate(const json& file, const std::string& source) {
  auto roots = Build(file, SceneManager::TemplatesScene(), nullptr, source);
  if (roots.empty()) return nullptr;
  // A template has one root, the first; further roots were built along with it and are destroyed
  // here.
  for (size_t i = 1; i < roots.size(); ++i) Runtime::Get().DestroyImmediate(roots[i]);
  return roots[0];
}

json ObjectBuilder::Serialize(const GameObject& root) {
  SerializeContext context(root);
  return SerializeObject(root, context);
}

GameObject* ObjectBuilder::Clone(const GameObject& original, Scene* scene, Transform* parent,
                                 const std::function<void(GameObject&)>& beforeWake) {
  // The same copy as building Serialize(original) would give, without the file form.
  ObjectPlan plan;
  {
    // This context is needed only while recording; the build below uses a BuildContext that skips
    // the world bounds check.
    SerializeContext context(original);
    Record(original, plan, context);
  }
  auto roots = BuildBatch("copy of " + original.name(), beforeWake, false,
                          [&](BuildContext& context, std::vector<GameObject*>& built) {
                            if (GameObject* go = BuildCopy(plan, scene, parent, context, 0)) built.push_back(go);
                          });
  // The result is empty when the copy failed, and the caller then gets null.
  return roots.empty() ? nullptr : roots[0];
}

}  // namespace Engine
