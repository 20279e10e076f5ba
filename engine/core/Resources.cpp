/*
 * Turns resource paths into text, parsed JSON, assets and templates, and keeps the results in one
 * process-wide cache. LoadAsset picks a way to read by the type asked for; data assets go through
 * LoadJson and LoadDataAsset, whose object references lead on to LoadTemplate. Files are found by
 * Locate under the current root. SetRoot and UnloadAll empty the cache, which ends the life of the
 * assets it owns.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneManager.h"

namespace Engine {

namespace {
// Assets are keyed by type and path, so one path can be loaded as two types. Templates are held
// only weakly: the cache does not own those objects and must check the handle before using it.
struct Cache {
  std::filesystem::path root = TUMBLEROAD_SOURCE_ASSETS;
  std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> assets;
  std::map<std::pair<std::type_index, std::string>, bool> missing;
  std::unordered_map<std::string, Ref<GameObject>> templates;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json;
};
Cache& cache() {
  static Cache c;
  return c;
}
// Kept apart from the cache so that registrations outlast UnloadAll.
std::unordered_map<std::type_index, Resources::Loader>& loaders() {
  static std::unordered_map<std::type_index, Resources::Loader> l;
  return l;
}

// A data asset's references name other resources: templates by path.
class AssetFieldContext final : public FieldContext {
 public:
  explicit AssetFieldContext(std::string source) : source_(std::move(source)) {}
  void DeferReference(std::string path, std::function<void(GameObject*)> assign) override {
    // Nothing is put off here: the template is loaded and assigned at once, and assign gets null
    // when it cannot be loaded.
    assign(Resources::LoadTemplate(path));
  }
  nlohmann::json NameReference(const Object*) override { return nullptr; }
  std::string Source() const override { return source_; }

 private:
  std::string source_;
};
}  // namespace

namespace {
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::string text;
  if (!ec) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cut to what was really read, in case the file shrank after its size was taken.
    text.resize(static_cast<size_t>(in.gcount()));
    // A file that grew meanwhile: the rest too.
    if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
  }
  // Without a known size the stream is copied to its end instead.
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
}  // namespace

Asset* LoadAssetForField(const std::type_info& type, const std::string& path) {
  return Resources::LoadAsset(type, path);
}

void Resources::SetRoot(std::filesystem::path assetsDir) {
  // Cache keys do not include the root, so entries from the old folder would otherwise answer for
  // the new one.
  UnloadAll();
  cache().root = std::move(assetsDir);
}

const std::filesystem::path& Resources::root() { return cache().root; }

std::filesystem::path Resources::DefaultRoot(const std::filesystem::path& executable) {
  std::error_code ec;
  auto beside = executable.parent_path() / "assets";
  // With the error code a folder that cannot be examined counts as absent instead of throwing.
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return TUMBLEROAD_SOURCE_ASSETS;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                      std::initializer_list<const char*> extensions) {
  // Resource paths stay inside the asset folder.
  std::filesystem::path rel(path);
  // Whole path parts are compared: "a/../b" is refused even though it would stay inside, while
  // "a..b" passes.
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  // Joining an absolute path to the root would replace the root altogether.
  if (rel.is_absolute()) return std::nullopt;
  std::error_code ec;
  for (const char* ext : extensions) {
    // The extension is appended, not swapped in, so "level.1" becomes "level.1.json". The first
    // extension with a regular file wins.
    auto file = cache().root / (std::string(path) + ext);
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::initializer_list<const char*> extensions) {
  auto file = Locate(path, extensions);
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

// Only successful parses are cached here; a missing or malformed file is tried again on each call.
// The returned pointer belongs to the cache and must not be kept past UnloadAll.
const nlohmann::json* Resources::LoadJson(std::string_view path) {
  auto& json = cache().json;
  if (auto it = json.find(std::string(path)); it != json.end()) return it->second.get();
  auto file = Locate(path, {".json"});
  if (!file) return nullptr;
  auto text = ReadFile(*file);
  if (!text) return nullptr;
  std::string why;
  // Kept across restarts of the runtime, by the file's place and checked against its text.
  std::shared_ptr<const nlohmann::json> value = JsonText::ParseKept(file->string(), *text, &why);
  if (!value) {
    Debug::LogError("Resource \"" + std::string(path) + "\" is not valid JSON: " + why);
    return nullptr;
  }
  return json.emplace(std::string(path), std::move(value)).first->second.get();
}

void Resources::RegisterLoader(std::type_index type, Loader loader) { loaders()[type] = std::move(loader); }

// The branches exclude each other: once a registered loader is found, its null result is final and
// the fallback is not tried. The JSON "type" is consulted only when the caller gave no fallback,
// as LoadAssetForField does.
Asset* Resources::LoadAsset(const std::type_info& type, std::string_view path,
                            std::unique_ptr<Asset> (*fallback)(const std::string&)) {
  auto& c = cache();
  auto key = std::make_pair(std::type_index(type), std::string(path));
  if (auto it = c.assets.find(key); it != c.assets.end()) return it->second.get();
  if (c.missing.count(key)) return nullptr;
  std::unique_ptr<Asset> asset;
  const std::string p(path);
  if (std::type_index(type) == typeid(TextAsset)) {
    if (auto text = ReadText(p, {".json", ".txt"})) asset = std::make_unique<TextAsset>(std::move(*text));
  } else if (auto it = loaders().find(type); it != loaders().end()) {
    asset = it->second(p);
  } else if (fallback) {
    asset = fallback(p);
  } else if (const nlohmann::json* j = LoadJson(p); j && j->contains("type")) {
    // A data asset whose class the file names.
    auto created = ComponentRegistry::CreateAsset(j->at("type").get<std::string>());
    if (auto* data = dynamic_cast<DataAsset*>(created.get())) {
      // Ownership moves to the DataAsset pointer only after the cast succeeds; otherwise `created`
      // still deletes the object.
      created.release();
      asset = LoadDataAsset(p, std::unique_ptr<DataAsset>(data));
    }
  }
  if (!asset) {
    // Failures are remembered too, so a file added later is not seen until UnloadAll.
    c.missing[key] = true;
    return nullptr;
  }
  asset->SetPath(p);
  Asset* raw = asset.get();
  c.assets[key] = std::move(asset);
  return raw;
}

std::unique_ptr<Asset> Resources::LoadDataAsset(const std::string& path, std::unique_ptr<DataAsset> asset) {
  const nlohmann::json* j = LoadJson(path);
  if (!j || !j->is_object()) return nullptr;
  auto fields = j->find("fields");
  AssetFieldContext context(path);
  // Values may sit under "fields" or at the top level: {"fields": {"speed": 3}} and {"speed": 3}
  // read alike.
  Fields reader(fields != j->end() ? *fields : *j, context);
  asset->Describe(reader);
  return asset;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
  auto& c = cache();
  const std::string p(path);
  // A template destroyed since it was cached reads as null here and is built again.
  if (auto it = c.templates.find(p); it != c.templates.end() && it->second) return it->second.get();
  const nlohmann::json* j = LoadJson(p);
  if (!j) return nullptr;
  GameObject* root = ObjectBuilder::BuildTemplate(*j, p);
  if (root) c.templates[p] = root;
  return root;
}

// Asset pointers handed out earlier dangle after this. Template objects are not destroyed, only
// forgotten; the root and the loaders stay.
void Resources::UnloadAll() {
  auto& c = cache();
  c.assets.clear();
  c.missing.clear();
  c.templates.clear();
  c.json.clear();
}

}  // namespace Engine
