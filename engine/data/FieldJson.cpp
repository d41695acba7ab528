#include "engine/data/FieldJson.h"

#include <cmath>
#include <limits>

#include "engine/data/BindingTarget.h"
#include "engine/data/Layers.h"
#include "engine/data/Resources.h"

// ---- context --------------------------------------------------------------

void LoadContext::Report(const std::string& path, const std::string& message) const {
    Resources::ReportProblem(file, path, message);
}

namespace {

// What a Ref of type t takes from a named object or component (null: none).
Object* PickTarget(const FieldType& t, Object* named) {
    if (auto* go = dynamic_cast<GameObject*>(named)) return t.pick(go);
    auto* c = dynamic_cast<Component*>(named);
    if (!c) return nullptr;
    // a component named directly is taken as it is when it fits
    void* tmp = t.create();
    bool fits = t.setObject(tmp, c);
    t.destroy(tmp);
    return fits ? c : t.pick(c->gameObject());
}

std::string RefTargetName(const FieldType& t) { return TypeRegistry::CppName(*t.targetCppType); }

}  // namespace

void LoadContext::ResolvePending() {
    for (PendingRef& p : refs) {
        auto it = ids.find(p.id);
        if (it == ids.end()) {
            Report(p.path, Format("no object with id '#{0}' in this file", p.id));
            continue;
        }
        Object* target = PickTarget(*p.type, it->second);
        if (!target) {
            Report(p.path, Format("'#{0}' has no {1}", p.id, RefTargetName(*p.type)));
            continue;
        }
        p.type->setObject(p.address, target);
    }
    for (PendingBinding& p : bindings) {
        GameObject* go = nullptr;
        if (!p.id.empty()) {
            auto it = ids.find(p.id);
            if (it == ids.end()) {
                Report(JsonKey(p.path, "target"), Format("no object with id '#{0}' in this file", p.id));
            } else if (auto* g = dynamic_cast<GameObject*>(it->second)) {
                go = g;
            } else if (auto* c = dynamic_cast<Component*>(it->second)) {
                go = c->gameObject();
            }
        }
        p.binding->target = go;
        BindingTarget bt;
        std::string problem;
        if (!ResolveBinding(p.binding->method, go, bt, problem)) {
            Report(JsonKey(p.path, "method"), problem);
            continue;
        }
        using K = BindingArgument::Kind;
        K given = p.binding->argument.kind, wanted = bt.method->parameter;
        bool numeric = (given == K::Int || given == K::Float) && (wanted == K::Int || wanted == K::Float);
        if (given != K::None && given != wanted && !numeric) {
            Report(JsonKey(p.path, "argument"),
                   wanted == K::None ? Format("{0} takes no argument", p.binding->method)
                                     : Format("{0} takes another kind of argument", p.binding->method));
        }
    }
    refs.clear();
    bindings.clear();
}

// ---- paths and messages ---------------------------------------------------

std::string JsonKey(const std::string& path, const std::string& key) { return path + "." + key; }
std::string JsonIndex(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

std::string JsonDescribe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "string \"" + s + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number " + j.dump();
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

// ---- parsing ----------------------------------------------------------------

namespace {

// Accepts everything and keeps the first error, so that a malformed file is
// reported with its position without the parser throwing.
struct ErrorSax : nlohmann::json_sax<Json> {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 1: ..." without the tag
        message = ex.what();
        size_t tag = message.find("] ");
        if (message.rfind("[json.exception", 0) == 0 && tag != std::string::npos) message = message.substr(tag + 2);
        return false;
    }
};

}  // namespace

Json ParseJson(const std::string& text, const LoadContext& ctx) {
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_discarded()) return j;
    ErrorSax sax;
    Json::sax_parse(text, &sax);
    ctx.Report("$", sax.message.empty() ? std::string("malformed JSON") : "malformed JSON: " + sax.message);
    return j;
}

// ---- reading ----------------------------------------------------------------

namespace {

bool ReadNumber(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

bool ReadInt(const Json& j, int64_t& out) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) != d || std::fabs(d) > 9e15) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// [a, b, ...] or { "x": a, ... } with exactly the given names
bool ReadFloats(const Json& j, float* out, const char* const* names, size_t minCount, size_t maxCount,
                size_t& count) {
    if (j.is_array()) {
        if (j.size() < minCount || j.size() > maxCount) return false;
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadNumber(j[i], out[i])) return false;
        count = j.size();
        return true;
    }
    if (j.is_object()) {
        size_t n = 0;
        for (size_t i = 0; i < maxCount; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                if (i < minCount) return false;
                continue;
            }
            if (!ReadNumber(*it, out[i])) return false;
            ++n;
        }
        if (n != j.size()) return false;  // a key that is not a component
        count = maxCount;
        return true;
    }
    return false;
}

const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

bool ReadKeyframe(const Json& j, Keyframe& k) {
    static const char* const names[] = {"time", "value", "inTangent", "outTangent"};
    float v[4] = {0, 0, 0, 0};
    size_t n = 0;
    if (!ReadFloats(j, v, names, 2, 4, n)) return false;
    k = Keyframe(v[0], v[1], v[2], v[3]);
    return true;
}

void Mismatch(const FieldType& t, const Json& j, LoadContext& ctx, const std::string& path) {
    ctx.Report(path, Format("expected {0}, got {1}", t.Name(), JsonDescribe(j)));
}

bool ReadLayerName(const std::string& name, int64_t& out, LoadContext& ctx, const std::string& path) {
    int layer = Layers::NameToLayer(name);
    if (layer < 0) {
        ctx.Report(path, Format("unknown layer '{0}'", name));
        return false;
    }
    out = layer;
    return true;
}

void ReadBinding(Binding& b, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, Format("expected a binding object, got {0}", JsonDescribe(j)));
        return;
    }
    std::string id;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        std::string p = JsonKey(path, key);
        if (key == "target") {
            std::string s = v.is_string() ? v.get<std::string>() : std::string();
            if (s.size() < 2 || s[0] != '#') {
                ctx.Report(p, Format("expected a local id \"#name\", got {0}", JsonDescribe(v)));
            } else if (!ctx.localIds) {
                ctx.Report(p, "local ids work only inside a template");
            } else {
                id = s.substr(1);
            }
        } else if (key == "method") {
            if (v.is_string())
                b.method = v.get<std::string>();
            else
                ctx.Report(p, Format("expected string, got {0}", JsonDescribe(v)));
        } else if (key == "argument") {
            if (v.is_boolean())
                b.argument = BindingArgument::Of(v.get<bool>());
            else if (v.is_number_integer() || v.is_number_unsigned())
                b.argument = BindingArgument::Of(v.get<int>());
            else if (v.is_number_float())
                b.argument = BindingArgument::Of(v.get<float>());
            else if (v.is_string())
                b.argument = BindingArgument::Of(v.get<std::string>());
            else if (!v.is_null())
                ctx.Report(p, Format("expected bool, number or string, got {0}", JsonDescribe(v)));
        } else {
            ctx.Report(p, Format("unknown key '{0}' of a binding", key));
        }
    }
    if (b.method.empty()) {
        ctx.Report(path, "binding without a method");
        return;
    }
    if (id.empty()) {
        // still check the method name
        BindingTarget bt;
        std::string problem;
        if (!ResolveBinding(b.method, nullptr, bt, problem)) ctx.Report(JsonKey(path, "method"), problem);
        if (!j.contains("target")) ctx.Report(path, "binding without a target");
        return;
    }
    ctx.bindings.push_back({&b, id, path});
}

}  // namespace

void ReadValue(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (j.is_boolean())
                *static_cast<bool*>(value) = j.get<bool>();
            else
                Mismatch(t, j, ctx, path);
            return;
        case FieldKind::Int: {
            int64_t v = 0;
            if (ReadInt(j, v) && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                *static_cast<int*>(value) = static_cast<int>(v);
            else
                Mismatch(t, j, ctx, path);
            return;
        }
        case FieldKind::Float:
            if (!ReadNumber(j, *static_cast<float*>(value))) Mismatch(t, j, ctx, path);
            return;
        case FieldKind::String:
            if (j.is_string())
                *static_cast<std::string*>(value) = j.get<std::string>();
            else
                Mismatch(t, j, ctx, path);
            return;
        case FieldKind::Enum: {
            int64_t v = 0;
            if (j.is_string()) {
                if (t.enumInfo->Parse(j.get<std::string>(), v))
                    t.setInt(value, v);
                else
                    ctx.Report(path, Format("unknown {0} value '{1}'", t.Name(), j.get<std::string>()));
            } else if (ReadInt(j, v)) {
                t.setInt(value, v);
            } else {
                Mismatch(t, j, ctx, path);
            }
            return;
        }
        case FieldKind::Layer: {
            int64_t v = 0;
            if (j.is_string()) {
                if (ReadLayerName(j.get<std::string>(), v, ctx, path)) t.setInt(value, v);
            } else if (ReadInt(j, v) && v >= 0 && v < Layers::kCount) {
                t.setInt(value, v);
            } else {
                Mismatch(t, j, ctx, path);
            }
            return;
        }
        case FieldKind::LayerMask: {
            int64_t v = 0;
            if (j.is_string()) {
                if (ReadLayerName(j.get<std::string>(), v, ctx, path)) t.setInt(value, int64_t(1) << v);
            } else if (j.is_array()) {
                int64_t mask = 0;
                for (size_t i = 0; i < j.size(); ++i) {
                    int64_t layer = 0;
                    if (!j[i].is_string())
                        Mismatch(t, j[i], ctx, JsonIndex(path, i));
                    else if (ReadLayerName(j[i].get<std::string>(), layer, ctx, JsonIndex(path, i)))
                        mask |= int64_t(1) << layer;
                }
                t.setInt(value, mask);
            } else if (ReadInt(j, v)) {
                t.setInt(value, v);
            } else {
                Mismatch(t, j, ctx, path);
            }
            return;
        }
        case FieldKind::Vector2: {
            float v[2];
            size_t n = 0;
            if (ReadFloats(j, v, kXYZW, 2, 2, n))
                *static_cast<Vector2*>(value) = Vector2(v[0], v[1]);
            else
                Mismatch(t, j, ctx, path);
            return;
        }
        case FieldKind::Vector3: {
            float v[3];
            size_t n = 0;
            if (ReadFloats(j, v, kXYZW, 3, 3, n))
                *static_cast<Vector3*>(value) = Vector3(v[0], v[1], v[2]);
            else
                Mismatch(t, j, ctx, path);
            return;
        }
        case FieldKind::Quaternion: {
            // Euler degrees [x, y, z]
            float v[3];
            size_t n = 0;
            if (ReadFloats(j, v, kXYZW, 3, 3, n))
                *static_cast<Quaternion*>(value) = Quaternion::Euler(v[0], v[1], v[2]);
            else
                ctx.Report(path, Format("expected Euler angles [x, y, z] in degrees, got {0}", JsonDescribe(j)));
            return;
        }
        case FieldKind::Color: {
            float v[4] = {0, 0, 0, 1};
            size_t n = 0;
            Color c;
            if (j.is_string() && ReadHexColor(j.get<std::string>(), c))
                *static_cast<Color*>(value) = c;
            else if (!j.is_string() && ReadFloats(j, v, kRGBA, 3, 4, n))
                *static_cast<Color*>(value) = Color(v[0], v[1], v[2], v[3]);
            else
                Mismatch(t, j, ctx, path);
            return;
        }
        case FieldKind::Curve: {
            const Json* keys = &j;
            if (j.is_object() && j.size() == 1 && j.contains("keys")) keys = &j["keys"];
            if (!keys->is_array()) {
                Mismatch(t, j, ctx, path);
                return;
            }
            std::vector<Keyframe> out;
            for (size_t i = 0; i < keys->size(); ++i) {
                Keyframe k;
                if (ReadKeyframe((*keys)[i], k))
                    out.push_back(k);
                else
                    ctx.Report(JsonIndex(path, i),
                               Format("expected a key [time, value(, inTangent, outTangent)], got {0}",
                                      JsonDescribe((*keys)[i])));
            }
            static_cast<AnimationCurve*>(value)->SetKeys(std::move(out));
            return;
        }
        case FieldKind::Gradient: {
            if (!j.is_object()) {
                Mismatch(t, j, ctx, path);
                return;
            }
            auto* g = static_cast<Gradient*>(value);
            std::vector<GradientColorKey> colors = g->colorKeys();
            std::vector<GradientAlphaKey> alphas = g->alphaKeys();
            for (auto it = j.begin(); it != j.end(); ++it) {
                std::string p = JsonKey(path, it.key());
                const Json& v = it.value();
                if (it.key() == "mode") {
                    if (v == "Blend" || v == 0)
                        g->mode = Gradient::Mode::Blend;
                    else if (v == "Fixed" || v == 1)
                        g->mode = Gradient::Mode::Fixed;
                    else
                        ctx.Report(p, Format("expected \"Blend\" or \"Fixed\", got {0}", JsonDescribe(v)));
                } else if (it.key() == "colorKeys" && v.is_array()) {
                    colors.clear();
                    for (size_t i = 0; i < v.size(); ++i) {
                        GradientColorKey k;
                        const Json& e = v[i];
                        if (e.is_object() && e.contains("color") && e.contains("time") && e["time"].is_number()) {
                            ReadValue(*FieldTypeOf<Color>(), &k.color, e["color"], ctx, JsonKey(JsonIndex(p, i), "color"));
                            k.time = e["time"].get<float>();
                            colors.push_back(k);
                        } else {
                            ctx.Report(JsonIndex(p, i), Format("expected { \"color\", \"time\" }, got {0}", JsonDescribe(e)));
                        }
                    }
                } else if (it.key() == "alphaKeys" && v.is_array()) {
                    alphas.clear();
                    for (size_t i = 0; i < v.size(); ++i) {
                        const Json& e = v[i];
                        if (e.is_object() && e.contains("alpha") && e["alpha"].is_number() && e.contains("time") &&
                            e["time"].is_number())
                            alphas.push_back({e["alpha"].get<float>(), e["time"].get<float>()});
                        else
                            ctx.Report(JsonIndex(p, i), Format("expected { \"alpha\", \"time\" }, got {0}", JsonDescribe(e)));
                    }
                } else {
                    ctx.Report(p, Format("unknown key '{0}' of a Gradient", it.key()));
                }
            }
            g->SetKeys(std::move(colors), std::move(alphas));
            return;
        }
        case FieldKind::ObjectRef: {
            if (j.is_null()) {
                t.setObject(value, nullptr);
                return;
            }
            if (!j.is_string() || j.get<std::string>().empty()) {
                ctx.Report(path, Format("expected \"#id\" or a template name, got {0}", JsonDescribe(j)));
                return;
            }
            std::string s = j.get<std::string>();
            if (s[0] == '#') {
                if (!ctx.localIds)
                    ctx.Report(path, "local ids work only inside a template");
                else
                    ctx.refs.push_back({value, &t, s.substr(1), path});
                return;
            }
            Resources::SetTemplateRef(s, value, &t, ctx, path);
            return;
        }
        case FieldKind::AssetRef: {
            if (j.is_null()) {
                t.setAsset(value, nullptr);
                return;
            }
            if (!j.is_string()) {
                ctx.Report(path, Format("expected a data asset name, got {0}", JsonDescribe(j)));
                return;
            }
            std::string name = j.get<std::string>();
            std::shared_ptr<DataAsset> asset = Resources::LoadAssetNested(name, ctx, path);
            if (!asset) return;
            if (!t.setAsset(value, asset)) {
                const TypeInfo* actual = TypeRegistry::Of(*asset);
                ctx.Report(path, Format("data asset '{0}' is a {1}, not a {2}", name,
                                        actual ? actual->name : std::string("?"), RefTargetName(t)));
            }
            return;
        }
        case FieldKind::Array: {
            if (!j.is_array()) {
                Mismatch(t, j, ctx, path);
                return;
            }
            t.resize(value, j.size());
            for (size_t i = 0; i < j.size(); ++i) ReadValue(*t.element, t.at(value, i), j[i], ctx, JsonIndex(path, i));
            return;
        }
        case FieldKind::Record: {
            if (!j.is_object()) {
                Mismatch(t, j, ctx, path);
                return;
            }
            if (!t.type || !t.type->registered) {
                ctx.Report(path, Format("type {0} has no registered fields", t.Name()));
                return;
            }
            ReadFields(*t.type, value, j, ctx, path, {});
            return;
        }
        case FieldKind::Bindings: {
            if (!j.is_array()) {
                Mismatch(t, j, ctx, path);
                return;
            }
            auto* list = static_cast<BindingList*>(value);
            list->Clear();
            for (size_t i = 0; i < j.size(); ++i) list->Add(Binding{});
            // every binding is in place before any is read: pending ones keep their address
            for (size_t i = 0; i < j.size(); ++i) ReadBinding((*list)[i], j[i], ctx, JsonIndex(path, i));
            return;
        }
    }
}

void ReadField(const FieldInfo& f, void* object, const Json& j, LoadContext& ctx, const std::string& path) {
    if (f.address) {
        ReadValue(*f.type, f.address(object), j, ctx, path);
        return;
    }
    // property: read into a copy of the current value, then set it
    void* tmp = f.type->create();
    f.get(object, tmp);
    ReadValue(*f.type, tmp, j, ctx, path);
    f.set(object, tmp);
    f.type->destroy(tmp);
}

void ReadFields(const TypeInfo& type, void* object, const Json& obj, LoadContext& ctx, const std::string& path,
                std::initializer_list<const char*> skip) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (const char* s : skip)
            if (key == s) skipped = true;
        if (skipped) continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Report(JsonKey(path, key), Format("unknown field '{0}' of {1}", key, type.name));
            continue;
        }
        ReadField(*f, object, it.value(), ctx, JsonKey(path, key));
    }
}

// ---- writing (debug dumps) -------------------------------------------------

namespace {

Json ObjectLabel(const Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o)) return "@" + go->name;
    if (auto* t = dynamic_cast<const Transform*>(o)) return "@" + t->name();
    if (auto* c = dynamic_cast<const Component*>(o))
        return "@" + c->name() + ":" + TypeRegistry::CppName(typeid(*c));
    return "@?";
}

}  // namespace

Json WriteValue(const FieldType& t, const void* value) {
    switch (t.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(value);
        case FieldKind::Int: return *static_cast<const int*>(value);
        case FieldKind::Float: return *static_cast<const float*>(value);
        case FieldKind::String: return *static_cast<const std::string*>(value);
        case FieldKind::Enum: {
            int64_t v = t.getInt(value);
            if (const char* n = t.enumInfo->NameOf(v)) return n;
            return v;
        }
        case FieldKind::Layer: {
            int64_t v = t.getInt(value);
            std::string n = Layers::LayerToName(static_cast<int>(v));
            return n.empty() ? Json(v) : Json(n);
        }
        case FieldKind::LayerMask: return t.getInt(value);
        case FieldKind::Vector2: {
            auto v = *static_cast<const Vector2*>(value);
            return Json::array({v.x, v.y});
        }
        case FieldKind::Vector3: {
            auto v = *static_cast<const Vector3*>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case FieldKind::Quaternion: {
            auto e = static_cast<const Quaternion*>(value)->eulerAngles();
            return Json::array({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(value);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Curve: {
            Json out = Json::array();
            for (const Keyframe& k : static_cast<const AnimationCurve*>(value)->keys())
                out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
            return out;
        }
        case FieldKind::Gradient: {
            auto* g = static_cast<const Gradient*>(value);
            Json out = Json::object();
            out["mode"] = g->mode == Gradient::Mode::Fixed ? "Fixed" : "Blend";
            out["colorKeys"] = Json::array();
            for (auto& k : g->colorKeys())
                out["colorKeys"].push_back({{"color", WriteValue(*FieldTypeOf<Color>(), &k.color)}, {"time", k.time}});
            out["alphaKeys"] = Json::array();
            for (auto& k : g->alphaKeys()) out["alphaKeys"].push_back({{"alpha", k.alpha}, {"time", k.time}});
            return out;
        }
        case FieldKind::ObjectRef: return ObjectLabel(t.getObject(value));
        case FieldKind::AssetRef: {
            DataAsset* a = t.getAsset(value);
            return a ? Json(a->assetName()) : Json(nullptr);
        }
        case FieldKind::Array: {
            Json out = Json::array();
            size_t n = t.size(value);
            for (size_t i = 0; i < n; ++i) out.push_back(WriteValue(*t.element, t.at(const_cast<void*>(value), i)));
            return out;
        }
        case FieldKind::Record:
            return t.type && t.type->registered ? WriteFields(*t.type, value) : Json::object();
        case FieldKind::Bindings: {
            Json out = Json::array();
            for (const Binding& b : *static_cast<const BindingList*>(value)) {
                Json e = {{"target", ObjectLabel(b.target.Get())}, {"method", b.method}};
                switch (b.argument.kind) {
                    case BindingArgument::Kind::Bool: e["argument"] = b.argument.boolValue; break;
                    case BindingArgument::Kind::Int: e["argument"] = b.argument.intValue; break;
                    case BindingArgument::Kind::Float: e["argument"] = b.argument.floatValue; break;
                    case BindingArgument::Kind::String: e["argument"] = b.argument.stringValue; break;
                    case BindingArgument::Kind::None: break;
                }
                out.push_back(std::move(e));
            }
            return out;
        }
    }
    return nullptr;
}

Json WriteFields(const TypeInfo& type, const void* object) {
    Json out = Json::object();
    type.ForEachField([&](const FieldInfo& f) {
        if (f.address) {
            out[f.name] = WriteValue(*f.type, f.address(const_cast<void*>(object)));
        } else {
            void* tmp = f.type->create();
            f.get(object, tmp);
            out[f.name] = WriteValue(*f.type, tmp);
            f.type->destroy(tmp);
        }
    });
    return out;
}
