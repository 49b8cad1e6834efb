// The content folder. Index: paths confined to the folder (Resolve); scene and template names;
// reading a JSON file (ReadJson); the settings (Settings, IntegerSetting, ReadLimitSettings,
// Setting); the caches (ClearCache); scenes and templates (LoadScene, LoadTemplate); one object
// by what it reads: its own settings, transform and components (ReadObjectFields, ReadTransform,
// ReadComponent), then ParseObject with its children, template reference and overrides
// (ReadChildren, ReadTemplateReference, ReadOverrides); asset files (ResolveAsset).
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/content/ObjectDesc.h"
#include "platform/core/Codec.h"
#include "platform/core/Registry.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;

namespace kestra {

// The name used in messages and object paths: the given name, even an empty one, then the instance
// path, then the id. An object with only "instance": "props/coin" is called props/coin.
std::string ObjectDesc::DisplayName() const {
    if (name) return *name;
    if (!instancePath.empty()) return instancePath;
    return id.empty() ? std::string("GameObject") : id;
}

// Trailing slashes go because paths and messages are made as root_ + "/...": "content//" becomes
// "content". A lone "/" is left as it is.
ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// Confines a path in two stages: the text is checked first, then the links are followed and the
// real location is compared with the real root. Success does not mean the file exists, so callers
// test that themselves. Only successes are remembered; a refused path is examined again each time,
// and `error` is written only then.
std::optional<std::string> ContentLibrary::Resolve(const std::string& relative, std::string* error) const {
    // Resolving follows every link of the path (a system call per part): a path found inside the
    // folder once is remembered until the cache is cleared.
    if (auto it = resolved_.find(relative); it != resolved_.end()) return it->second;
    // Gives every refusal the same wording and return value; `error` may be null.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "path '" + relative + "' " + why;
        return std::nullopt;
    };
    if (relative.empty()) return fail("is empty");
    // System calls take the path as a C string, which ends at the first NUL, so the file opened
    // could differ from the path checked here.
    if (relative.find('\0') != std::string::npos) return fail("holds a NUL character");
    fs::path rel(relative);
    // Joining an absolute path to the base with fs::path's "/" would drop the base altogether. The
    // test for a leading '/' is separate because on Windows a path without a drive does not count
    // as absolute.
    if (rel.is_absolute() || relative[0] == '/' || relative[0] == '~')
        return fail("is absolute; it must stay inside the content folder");
    // Whole parts are compared, so a file called "a..b" passes, while "a/../b" is refused although
    // it would end up inside the folder.
    for (const auto& part : rel)
        if (part == "..") return fail("leaves the content folder");
    std::error_code ec;
    std::string base = canonicalRoot_;
    if (base.empty()) {
        // The weak form accepts a folder that does not exist yet: the part that exists is resolved
        // and the rest is appended.
        fs::path resolvedRoot = fs::weakly_canonical(fs::path(root_), ec);
        if (ec) return fail("cannot be resolved: " + ec.message());
        base = resolvedRoot.string();
        // Kept once the folder exists: its links are not followed again for every file.
        if (fs::is_directory(resolvedRoot, ec)) canonicalRoot_ = base;
    }
    fs::path full = fs::weakly_canonical(fs::path(base) / rel, ec);
    if (ec) return fail("cannot be resolved: " + ec.message());
    // A link inside the folder must not lead out of it either.
    const std::string& b = base;
    std::string f = full.string();
    // The character after the base has to be a separator: with base /game/content, the path
    // /game/content-old/x shares the prefix but is refused. The length test refuses the folder
    // itself, as for the relative path ".".
    if (f.size() <= b.size() || f.compare(0, b.size(), b) != 0 || f[b.size()] != '/')
        return fail("leaves the content folder");
    resolved_.emplace(relative, f);
    return f;
}

bool ContentLibrary::SceneExists(const std::string& name) const {
    // The bare name is checked as well because the prefix would hide some faults: an empty name
    // would become "scenes/.json" and "/x" would become "scenes//x.json", both of which lie inside
    // the folder.
    if (!Resolve(name)) return false;
    auto p = Resolve("scenes/" + name + ".json");
    return p && fs::is_regular_file(*p);
}

// Lists files directly in scenes/, not those in its subfolders. A missing folder gives an empty
// list, since the iterator puts its failure in `ec`. Sorting is needed because directory order is
// unspecified.
std::vector<std::string> ContentLibrary::SceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(root_) / "scenes", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Walks the subfolders too and returns names in the form LoadTemplate takes:
// templates/props/coin.json is listed as "props/coin".
std::vector<std::string> ContentLibrary::TemplatePaths() const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path base = fs::path(root_) / "templates";
    for (const auto& e : fs::recursive_directory_iterator(base, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        fs::path rel = fs::relative(e.path(), base, ec);
        rel.replace_extension();
        // The generic form uses '/' on every platform, so the names and their order do not depend
        // on the system's separator.
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// `path` is the resolved file to open and `display` the name shown in messages. Either kind of
// failure adds one message and returns nothing.
std::optional<Value> ContentLibrary::ReadJson(const std::string& path, const std::string& display,
                                              std::vector<std::string>& errors) {
    std::string why;
    // The bound passed is 16 << 20, or 16,777,216 bytes.
    auto text = Files::ReadTextLimited(path, kMaxContentFileBytes, &why);
    if (!text) {
        errors.push_back(display + ": " + why);
        return std::nullopt;
    }
    JsonError err;
    auto v = ParseJson(*text, &err);
    if (!v) errors.push_back(display + ": not valid JSON: " + err.message);
    return v;
}

// Loaded on the first call and kept until ClearCache, which also ends the life of the returned
// reference. The result is an object even when the file is absent or broken, so callers can look
// up a key without checking first.
const Value& ContentLibrary::Settings() {
    if (!settings_) {
        settingsErrors_.clear();
        const std::string display = root_ + "/settings.json";
        auto p = Resolve("settings.json");
        std::optional<Value> v;
        // A settings file that does not exist is no error: nothing is reported and every setting
        // takes its default.
        if (p && fs::exists(*p)) v = ReadJson(*p, display, settingsErrors_);
        if (v && !v->IsObject()) {
            settingsErrors_.push_back(display + ": expected an object of settings");
            v.reset();
        }
        settings_ = v ? *v : Value::MakeObject();
        // Values of the wrong kind are reported here but stay in settings_. IntegerSetting and
        // Setting therefore test the type again and return their fallback for them.
        for (const auto& [key, value] : settings_->AsObject())
            if (IsIntegerSetting(key)) {
                // Zero and negative numbers are reported like a value of the wrong type. The value
                // found is cut to 60 characters to keep the message short.
                if (!value.IsInt() || value.AsInt() < 1)
                    settingsErrors_.push_back(display + ": setting '" + key +
                                              "' must be a positive integer, found " +
                                              DumpJson(value, -1).substr(0, 60));
            } else if (!value.IsString())
                settingsErrors_.push_back(display + ": setting '" + key + "' must be a text, found " +
                                          DumpJson(value, -1).substr(0, 60));
    }
    return *settings_;
}

size_t ContentLibrary::MaxSceneObjects() {
    return static_cast<size_t>(IntegerSetting("maxSceneObjects", kDefaultMaxSceneObjects));
}

// Decides which type Settings expects for a key. A new integer setting has to be listed here, or
// its number is reported as "must be a text"; IntegerSetting does not consult the list and would
// read the value all the same.
bool ContentLibrary::IsIntegerSetting(const std::string& key) {
    static const char* const keys[] = {"maxSceneObjects", "maxModelVertices", "maxModelIndices",
                                       "maxImagePixels",  "maxAudioSeconds",  "minSampleRate",
                                       "maxSampleRate",   "maxLogBytes"};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

uint64_t ContentLibrary::IntegerSetting(const std::string& key, uint64_t fallback) {
    const Value* v = Settings().Find(key);
    // The test for at least 1 comes before the cast, since a negative value would turn into a huge
    // unsigned one: -5 gives the fallback, 5000 gives 5000.
    return v && v->IsInt() && v->AsInt() >= 1 ? static_cast<uint64_t>(v->AsInt()) : fallback;
}

ReadLimits ContentLibrary::ReadLimitSettings() {
    ReadLimits limits;
    // Each field starts at its default and is passed as its own fallback, so the defaults are
    // stated in ReadLimits alone.
    limits.modelVertices = IntegerSetting("maxModelVertices", limits.modelVertices);
    limits.modelIndices = IntegerSetting("maxModelIndices", limits.modelIndices);
    limits.imagePixels = IntegerSetting("maxImagePixels", limits.imagePixels);
    limits.audioSeconds = IntegerSetting("maxAudioSeconds", limits.audioSeconds);
    limits.minSampleRate = IntegerSetting("minSampleRate", limits.minSampleRate);
    limits.maxSampleRate = IntegerSetting("maxSampleRate", limits.maxSampleRate);
    return limits;
}

const std::vector<std::string>& ContentLibrary::SettingsErrors() {
    // The list is filled as a side effect of loading, so the settings are loaded first; without
    // this an early caller would see an empty list.
    Settings();
    return settingsErrors_;
}

std::string ContentLibrary::Setting(const std::string& key, const std::string& fallback) {
    const Value* v = Settings().Find(key);
    return v && v->IsString() ? v->AsString() : fallback;
}

// Makes the next request go back to the disk, including for the root's own links. Scenes and
// templates already handed out stay alive through their shared pointers, but references from
// Settings() do not survive. loading_ is left alone because it holds entries only while a template
// is being parsed.
void ContentLibrary::ClearCache() {
    canonicalRoot_.clear();
    resolved_.clear();
    assets_.clear();
    scenes_.clear();
    templates_.clear();
    settings_.reset();
    settingsErrors_.clear();
}

// Returns null when the file as a whole cannot be used. Faults in single objects are appended to
// `errors` while the scene still loads, so a caller has to look at both. A cached scene is
// returned without its messages being appended again.
std::shared_ptr<const SceneDesc> ContentLibrary::LoadScene(const std::string& name,
                                                           std::vector<std::string>& errors) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    std::string why;
    // As in SceneExists, the name is checked alone before the full path; `why` holds the reason of
    // whichever check failed.
    auto path = Resolve(name, &why) ? Resolve("scenes/" + name + ".json", &why) : std::nullopt;
    if (!path) {
        errors.push_back("scene '" + name + "': " + why);
        return nullptr;
    }
    if (!fs::is_regular_file(*path)) {
        errors.push_back("scene '" + name + "' does not exist (no file " + root_ + "/scenes/" + name +
                         ".json)");
        return nullptr;
    }
    std::string display = root_ + "/scenes/" + name + ".json";
    auto v = ReadJson(*path, display, errors);
    if (!v) return nullptr;
    auto scene = std::make_shared<SceneDesc>();
    scene->name = name;
    scene->file = display;
    const Value* objects = v->Find("objects");
    if (!v->IsObject() || !objects || !objects->IsArray()) {
        errors.push_back(display + ": expected {\"objects\": [...]}");
        return nullptr;
    }
    // An unknown member is reported, but the scene is still read.
    for (const auto& [key, value] : v->AsObject())
        if (key != "objects") errors.push_back(display + ": unknown member '" + key + "'");
    // An object that ParseObject gives up on is left out, and the remaining roots are still
    // parsed, so one pass reports the problems of all of them.
    for (const auto& o : objects->AsArray())
        if (auto d = ParseObject(o, display, "", errors, 0)) scene->roots.push_back(d);
    scenes_[name] = scene;
    return scene;
}

// Parses a template once and shares the result among its instances. A failed load is not cached,
// so every object that refers to a broken template gets its own message.
std::shared_ptr<const TemplateAsset> ContentLibrary::LoadTemplate(const std::string& resourcePath,
                                                                  std::vector<std::string>& errors) {
    if (auto it = templates_.find(resourcePath); it != templates_.end()) return it->second;
    // If template a holds an instance of b, and b one of a, loading_ is [a, b] when a is asked for
    // again. The nesting limit would not end this loop, because each template starts again at
    // depth 0. The cache cannot hide it either, as a template enters the cache only once fully
    // parsed.
    if (std::find(loading_.begin(), loading_.end(), resourcePath) != loading_.end()) {
        errors.push_back("template '" + resourcePath + "' contains an instance of itself");
        return nullptr;
    }
    std::string why;
    auto path =
        Resolve(resourcePath, &why) ? Resolve("templates/" + resourcePath + ".json", &why) : std::nullopt;
    if (!path) {
        errors.push_back("template '" + resourcePath + "': " + why);
        return nullptr;
    }
    std::string display = root_ + "/templates/" + resourcePath + ".json";
    if (!fs::is_regular_file(*path)) {
        errors.push_back("template '" + resourcePath + "' does not exist (no file " + display + ")");
        return nullptr;
    }
    auto v = ReadJson(*path, display, errors);
    if (!v) return nullptr;
    // A template file holds one object, or {"objects": [one object]} like a scene.
    const Value* rootObj = &*v;
    if (const Value* objects = v->Find("objects")) {
        if (!objects->IsArray() || objects->Size() != 1) {
            errors.push_back(display + ": a template holds exactly one root object");
            return nullptr;
        }
        // Points into `v`, which therefore has to outlive the parse.
        rootObj = &objects->AsArray()[0];
    }
    loading_.push_back(resourcePath);
    auto root = ParseObject(*rootObj, display, "", errors, 0);
    // Popped before the null test, so a failed parse leaves no entry behind; a leftover would make
    // the next load report an instance of itself.
    loading_.pop_back();
    if (!root) return nullptr;
    auto asset = std::make_shared<TemplateAsset>();
    asset->path = resourcePath;
    asset->file = display;
    asset->root = root;
    templates_[resourcePath] = asset;
    return asset;
}

// An array of exactly n finite numbers that floats hold.
static bool ReadFloatArray(const Value& v, size_t n, float* out) {
    if (!v.IsArray() || v.Size() != n) return false;
    // All elements are checked before the first is written, so `out` is unchanged on failure.
    for (const auto& e : v.AsArray())
        if (!e.IsNumber() || !codec::FitsFloat(e.AsNumber())) return false;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(v.AsArray()[i].AsNumber());
    return true;
}

static bool ReadVec3(const Value& v, Vec3& out) {
    float f[3];
    if (!ReadFloatArray(v, 3, f)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

namespace {

// Where the problems of one object go: "file: object 'path': message".
struct ObjectErrors {
    // Holds references only, so an ObjectErrors may not outlive the file name, path and list it
    // was made from.
    const std::string& file;
    const std::string& path;
    std::vector<std::string>& errors;
    void operator()(const std::string& message) const {
        errors.push_back(file + ": object '" + path + "': " + message);
    }
};

// The object's own settings: "id", "name", "tag", "layer", "active". False for any other key.
bool ReadObjectFields(const std::string& key, const Value& value, ObjectDesc& d, const ObjectErrors& err) {
    if (key == "id") {
        if (value.IsString())
            d.id = value.AsString();
        else
            err("\"id\" must be a text");
    } else if (key == "name") {
        // ParseObject has already taken the name, because the object's path is built from it; what
        // remains here is to report a wrong type.
        if (!value.IsString()) err("\"name\" must be a text");
    } else if (key == "tag") {
        if (value.IsString())
            d.tag = value.AsString();
        else
            err("\"tag\" must be a text");
    } else if (key == "layer") {
        // The range is tested before the value is narrowed to int; a number such as 4294967297
        // could otherwise be cut down to 1 and accepted.
        if (value.IsInt() && value.AsInt() >= 0 && value.AsInt() < 32)
            d.layer = static_cast<int>(value.AsInt());
        else
            err("\"layer\" must be an integer from 0 to 31");
    } else if (key == "active") {
        if (value.IsBool())
            d.active = value.AsBool();
        else
            err("\"active\" must be true or false");
    } else {
        // Tells ParseObject to try the members it handles itself, and then to report the key as
        // unknown.
        return false;
    }
    return true;
}

// "transform": position, rotation (degrees or a quaternion) and scale.
void ReadTransform(const Value& value, ObjectDesc& d, const ObjectErrors& err) {
    if (!value.IsObject()) {
        err("\"transform\" must be an object");
        return;
    }
    // A member that is missing or wrong leaves its field unset. That matters for overrides, where
    // an unset field means the template's value stays.
    for (const auto& [tk, tv] : value.AsObject()) {
        Vec3 vec;
        if (tk == "position") {
            if (ReadVec3(tv, vec))
                d.position = vec;
            else
                err("transform.position must be [x, y, z]");
        } else if (tk == "rotation") {
            float q[4];
            // The length decides the meaning: three numbers are degrees, four a quaternion. A
            // quaternion is normalized, so [0, 0, 0, 2] becomes [0, 0, 0, 1]; all zeros are
            // refused because they have no length to divide by.
            if (ReadVec3(tv, vec))
                d.rotation = Quat::Euler(vec);
            else if (ReadFloatArray(tv, 4, q) && (q[0] != 0 || q[1] != 0 || q[2] != 0 || q[3] != 0))
                d.rotation = Quat(q[0], q[1], q[2], q[3]).Normalized();
            else
                err("transform.rotation must be [x, y, z] in degrees or a quaternion [x, y, z, w] "
                    "of numbers");
        } else if (tk == "scale") {
            if (ReadVec3(tv, vec))
                d.scale = vec;
            else
                err("transform.scale must be [x, y, z]");
        } else {
            err("unknown transform member '" + tk + "'");
        }
    }
}

// One entry of "components": its registered type and the fields that type has ("index" picks a
// template's component, "enabled" is every component's).
void ReadComponent(const Value& c, ObjectDesc& d, const ObjectErrors& err) {
    const Value* type = c.Find("type");
    if (!c.IsObject() || !type || !type->IsString()) {
        err("each component needs a \"type\"");
        return;
    }
    const TypeSchema* schema = Registry::Get().Find(type->AsString());
    // The registry also knows types of other kinds, which may not be attached to an object.
    if (!schema || schema->kind != TypeSchema::Kind::Component) {
        err("unknown component type '" + type->AsString() + "'");
        return;
    }
    ComponentDesc cd;
    cd.type = type->AsString();
    cd.schema = schema;
    // Field values are kept as JSON and only their names are checked here.
    // Instantiator::DecodeFields reads the values later, when the objects they may refer to have
    // been built.
    cd.fields = Value::MakeObject();
    for (const auto& [fk, fv] : c.AsObject()) {
        if (fk == "type") continue;
        if (fk == "index" && !d.instancePath.empty()) {
            if (fv.IsInt())
                cd.index = static_cast<int>(fv.AsInt());
            else
                err(cd.type + ": \"index\" must be an integer");
            continue;
        }
        if (fk == "enabled") {
            // A value of the wrong type is stored all the same; DecodeFields skips an "enabled"
            // that is not true or false.
            if (!fv.IsBool()) err(cd.type + ": \"enabled\" must be true or false");
            cd.fields.Set(fk, fv);
            continue;
        }
        // The unknown field is dropped, while the component and its other fields are kept.
        if (!schema->FindField(fk)) {
            err(cd.type + ": unknown field '" + fk + "'");
            continue;
        }
        cd.fields.Set(fk, fv);
    }
    d.components.push_back(std::move(cd));
}

void ReadComponents(const Value& value, ObjectDesc& d, const ObjectErrors& err) {
    if (!value.IsArray()) {
        err("\"components\" must be an array");
        return;
    }
    for (const auto& c : value.AsArray()) ReadComponent(c, d, err);
}

}  // namespace

// Reads one object and, through ReadChildren and ReadOverrides, everything below it. `parentPath`
// and `depth` grow on the way down; a root has "" and 0. Null means the object is left out by the
// caller, with the reason already in `errors`; lesser faults are reported and the object is
// returned.
std::shared_ptr<const ObjectDesc> ContentLibrary::ParseObject(const Value& v, const std::string& file,
                                                              const std::string& parentPath,
                                                              std::vector<std::string>& errors, int depth) {
    if (!v.IsObject()) {
        errors.push_back(file + ": " +
                         (parentPath.empty() ? "an object" : "a child of '" + parentPath + "'") +
                         " must be a JSON object");
        return nullptr;
    }
    // Bounds the recursion, and with it the stack used. Roots are at depth 0, so 65 levels are
    // accepted and the next is refused.
    if (depth > 64) {
        errors.push_back(file + ": object '" + parentPath + "': nesting too deep");
        return nullptr;
    }
    auto d = std::make_shared<ObjectDesc>();
    d->file = file;
    // Name and instance path are read ahead of the loop so that the order of members in the file
    // does not matter: the messages need the path, and ReadOverrides needs to know that this is an
    // instance even when "overrides" comes before "instance".
    if (const Value* n = v.Find("name"); n && n->IsString()) d->name = n->AsString();
    if (const Value* inst = v.Find("instance"); inst && inst->IsString()) d->instancePath = inst->AsString();
    // An object "Door" under "Level" gets the path "Level/Door".
    std::string path = parentPath.empty() ? d->DisplayName() : parentPath + "/" + d->DisplayName();
    const ObjectErrors err{file, path, errors};

    for (const auto& [key, value] : v.AsObject()) {
        if (ReadObjectFields(key, value, *d, err)) continue;
        if (key == "transform")
            ReadTransform(value, *d, err);
        else if (key == "components")
            ReadComponents(value, *d, err);
        else if (key == "children")
            ReadChildren(value, *d, path, errors, depth);
        else if (key == "instance")
            ReadTemplateReference(value, *d, path, errors);
        else if (key == "overrides")
            ReadOverrides(value, *d, path, errors, depth);
        else
            err("unknown member '" + key + "'");
    }
    // An instance whose template failed to load is dropped whole. The test comes after the loop so
    // that the problems of its other members are reported too.
    if (!d->instancePath.empty() && !d->instance) return nullptr;
    return d;
}

void ContentLibrary::ReadChildren(const Value& value, ObjectDesc& d, const std::string& path,
                                  std::vector<std::string>& errors, int depth) {
    if (!value.IsArray()) {
        ObjectErrors{d.file, path, errors}("\"children\" must be an array");
        return;
    }
    for (const auto& c : value.AsArray())
        if (auto child = ParseObject(c, d.file, path, errors, depth + 1)) d.children.push_back(child);
}

void ContentLibrary::ReadTemplateReference(const Value& value, ObjectDesc& d, const std::string& path,
                                           std::vector<std::string>& errors) {
    if (!value.IsString()) {
        ObjectErrors{d.file, path, errors}("\"instance\" must be a template resource path");
        return;
    }
    // The template's own problems are told as this object's.
    size_t before = errors.size();
    d.instance = LoadTemplate(value.AsString(), errors);
    // Messages that start with "template '" come from LoadTemplate itself and do not say who
    // asked, so they get this object's file and path in front. Those that start with a file name
    // already say where they belong and stay as they are; messages from before the load are not
    // touched.
    for (size_t i = before; i < errors.size(); ++i)
        if (errors[i].rfind("template '", 0) == 0)
            errors[i] = d.file + ": object '" + path + "': " + errors[i];
}

void ContentLibrary::ReadOverrides(const Value& value, ObjectDesc& d, const std::string& path,
                                   std::vector<std::string>& errors, int depth) {
    const ObjectErrors err{d.file, path, errors};
    if (d.instancePath.empty()) {
        err("\"overrides\" is only for template instances");
        return;
    }
    if (!value.IsObject()) {
        err("\"overrides\" must map child paths to objects");
        return;
    }
    // The child path is stored unchecked. Whether the template has such a child shows only when
    // Instantiator looks it up on the built instance.
    for (const auto& [childPath, ov] : value.AsObject())
        if (auto od = ParseObject(ov, d.file, path + "/" + childPath, errors, depth + 1))
            d.overrides.emplace_back(childPath, od);
}

// Finds a file for a name that may lack its extension. Only files found are cached: one added
// later is found at once, while one deleted later is still returned until ClearCache. `kind`
// serves the messages alone.
std::optional<std::string> ContentLibrary::ResolveAsset(const std::string& folder, const std::string& name,
                                                        const std::string& extension, const std::string& kind,
                                                        std::string* error) const {
    std::string rel = folder + "/" + name;
    // With ".png", "coin" becomes "coin.png" and "coin.jpg" stays as it is. A name such as
    // "coin.v2" counts as having an extension, so nothing is added.
    if (std::filesystem::path(name).extension().empty()) rel += extension;
    if (auto it = assets_.find(rel); it != assets_.end()) return it->second;
    std::string why;
    auto path = Resolve(rel, &why);
    if (!path) {
        if (error) *error = kind + " '" + name + "': " + why;
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(*path)) {
        if (error) *error = kind + " '" + name + "' does not exist (" + rel + ")";
        return std::nullopt;
    }
    assets_.emplace(rel, *path);
    return path;
}

}  // namespace kestra
