/*
 * Converts field values between JSON and memory, with one codec per FieldKind, picked by CodecOf.
 * A codec gets the field as an untyped pointer and casts it to the type its kind implies, so kind
 * and field must agree. Bad input is reported to the LoadContext with its JSON path and loading
 * goes on, so one pass can find many problems. Arrays and records recurse through ReadValue and
 * ReadFields. References to local ids cannot be resolved yet and are queued in the context by
 * address, so the fields they point to must not move until then.
 */
#include "engine/data/FieldCodec.h"

#include <cmath>
#include <limits>

#include "engine/data/BindingTarget.h"
#include "engine/data/Layers.h"
#include "engine/data/Resources.h"

namespace {

// ---- shared pieces ------------------------------------------------------------

bool ReadNumber(const Json& j, float& out) {
    // Each failure returns before out is written. FloatCodec relies on this: it passes the field
    // itself, which keeps its old value when the number is refused.
    if (!j.is_number()) return false;
    // finite as a float: 1e39 would read as infinity, which no reader can use
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5 is refused.
// Like ReadNumber, it leaves out alone on failure.
bool ReadInt(const Json& j, int64_t& out) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // An unsigned value above the int64 maximum, such as 2^63, would turn negative in the
        // conversion below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Up to 9e15, just under 2^53, a double holds each whole number exactly. The limit also
        // stops infinity, which passes the floor test.
        if (std::floor(d) != d || std::fabs(d) > 9e15) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// [a, b, ...] or { "x": a, ... } with exactly the given names
bool ReadFloats(const Json& j, float* out, const char* const* names, size_t minCount, size_t maxCount,
                size_t& count) {
    // Components that are absent but optional keep what the caller put in out, so defaults must be
    // set beforehand. On failure out may be partly overwritten, which is why callers pass a local
    // array and not the field.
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
                // Only the first minCount names are required: for a colour (3 to 4), "r", "g" and
                // "b" must be there and "a" may be missing.
                if (i < minCount) return false;
                continue;
            }
            if (!ReadNumber(*it, out[i])) return false;
            ++n;
        }
        // n counts the known keys found. { "r", "g", "b", "alpha" } finds 3 of 4 keys and is
        // refused, so a misspelt optional name does not pass unnoticed.
        if (n != j.size()) return false;  // a key that is not a component
        count = maxCount;
        return true;
    }
    return false;
}

// Shorter vectors use the front of this table: Vector2 looks up x and y, Vector3 and Euler angles
// x, y and z. The order must match the constructor arguments.
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};

// Returns -1 for a character that is not a hex digit, so callers must test before combining
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes 7 characters (#rrggbb) or 9 (#rrggbbaa). "#ff8000" gives 1, 128/255 (about 0.502) and 0,
// and alpha keeps its preset 1. out is written only once all digits are valid.
bool ReadHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    // Pair i sits at characters 1 + 2i and 2 + 2i. The condition allows three rounds for 7
    // characters and four for 9, so ch is not overrun.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

// Time and value are required, tangents default to 0: [0.5, 2] is value 2 at time 0.5 with flat
// tangents. The object form with these four names works too.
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

// Reports an unknown name itself, so callers must not report again when it returns false; out is
// then unchanged.
bool ReadLayerName(const std::string& name, int64_t& out, LoadContext& ctx, const std::string& path) {
    int layer = Layers::NameToLayer(name);
    if (layer < 0) {
        ctx.Report(path, Format("unknown layer '{0}'", Quote(name)));
        return false;
    }
    out = layer;
    return true;
}

// Fills b in place from keys in whatever order they come. The target is only remembered as an id
// here, since its object may not be built yet, and is resolved later from ctx.bindings. A bad key
// is reported and the remaining keys are still read.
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
            // At least two characters are needed, so a lone "#" is refused. For a value that is
            // not a string, s stays empty and takes the same path.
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
            // A null argument leaves the kind at None, the same as no argument: the binding then
            // receives the value passed to Invoke. Whole numbers and fractions keep separate
            // kinds, and ConvertArgument adapts them at call time.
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
            ctx.Report(p, Format("unknown key '{0}' of a binding", Quote(key)));
        }
    }
    // Tested after the loop, since the method may stand after other keys. A method of the wrong
    // type was reported there and is reported again here as absent.
    if (b.method.empty()) {
        ctx.Report(path, "binding without a method");
        return;
    }
    // Reached when the target is absent or was refused above. A null object makes ResolveBinding
    // check only the type and method names.
    if (id.empty()) {
        // still check the method name
        BindingTarget bt;
        std::string problem;
        if (!ResolveBinding(b.method, nullptr, bt, problem)) ctx.Report(JsonKey(path, "method"), problem);
        // Tests for the key and not for id: a target that is present but bad already has its own
        // message.
        if (!j.contains("target")) ctx.Report(path, "binding without a target");
        return;
    }
    // Stores the address of b, so the list that holds it must not grow, shrink or move until the
    // queue is worked off.
    ctx.bindings.push_back({&b, id, path});
}

// Dereferences targetCppType, so t must be a reference kind that has one.
std::string RefTargetName(const FieldType& t) { return TypeRegistry::CppName(*t.targetCppType); }

// Gives a label for people to read, such as "@Boss" or "@Boss:LevelController", and JSON null for
// no object. It is one-way: reading expects "#id" or a template name. Transform is tested before
// Component so that it gets the short form, and typeid gives a component's actual class, not its
// base.
Json ObjectLabel(const Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o)) return "@" + go->name;
    if (auto* t = dynamic_cast<const Transform*>(o)) return "@" + t->name();
    if (auto* c = dynamic_cast<const Component*>(o))
        return "@" + c->name() + ":" + TypeRegistry::CppName(typeid(*c));
    return "@?";
}

// ---- one codec per kind --------------------------------------------------------

struct BoolCodec {
    // On a mismatch the field keeps the value it had, usually its default. Numbers are not taken
    // as bools: 1 is reported.
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_boolean())
            *static_cast<bool*>(value) = j.get<bool>();
        else
            Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) { return *static_cast<const bool*>(value); }
};

struct IntCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        int64_t v = 0;
        // Read as 64 bits first, so that 3000000000 is seen to be out of range and reported
        // instead of wrapping to a negative int.
        if (ReadInt(j, v) && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            *static_cast<int*>(value) = static_cast<int>(v);
        else
            Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) { return *static_cast<const int*>(value); }
};

struct FloatCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        // Writes straight into the field, which works because ReadNumber touches it only on
        // success.
        if (!ReadNumber(j, *static_cast<float*>(value))) Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) { return *static_cast<const float*>(value); }
};

struct StringCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_string())
            *static_cast<std::string*>(value) = j.get<std::string>();
        else
            Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) { return *static_cast<const std::string*>(value); }
};

// A registered enum: by value name or number.
struct EnumCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        int64_t v = 0;
        if (j.is_string()) {
            // An unknown name is reported with the enum's name, which says more than a type
            // mismatch, and the field stays unchanged.
            if (t.enumInfo->Parse(j.get<std::string>(), v))
                t.setInt(value, v);
            else
                ctx.Report(path, Format("unknown {0} value '{1}'", t.Name(), Quote(j.get<std::string>())));
        } else if (ReadInt(j, v)) {
            // A number is passed on without looking for a value name. Write gives such a value
            // back as a number when NameOf finds none.
            t.setInt(value, v);
        } else {
            Mismatch(t, j, ctx, path);
        }
    }
    static Json Write(const FieldType& t, const void* value) {
        int64_t v = t.getInt(value);
        // Prefers the name, which Read accepts as well, so the output stays readable and can be
        // loaded again.
        if (const char* n = t.enumInfo->NameOf(v)) return n;
        return v;
    }
};

// A layer index: by layer name or number.
struct LayerCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        int64_t v = 0;
        if (j.is_string()) {
            // No else branch: ReadLayerName has already reported an unknown name.
            if (ReadLayerName(j.get<std::string>(), v, ctx, path)) t.setInt(value, v);
        } else if (ReadInt(j, v) && v >= 0 && v < Layers::kCount) {
            t.setInt(value, v);
        } else {
            Mismatch(t, j, ctx, path);
        }
    }
    static Json Write(const FieldType& t, const void* value) {
        int64_t v = t.getInt(value);
        std::string n = Layers::LayerToName(static_cast<int>(v));
        // A layer without a name is written as its number, which Read also takes.
        return n.empty() ? Json(v) : Json(n);
    }
};

// A layer bitmask: a number, one layer name or a list of names.
struct LayerMaskCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        int64_t v = 0;
        if (j.is_string()) {
            // The mask has one bit per layer index: the name of layer 5 gives 1 << 5, or 32. The
            // 64-bit one keeps the shift from happening in int.
            if (ReadLayerName(j.get<std::string>(), v, ctx, path)) t.setInt(value, int64_t(1) << v);
        } else if (j.is_array()) {
            // Bits are gathered first and stored once. Names of layers 0 and 3 give 1 | 8 = 9, a
            // repeated name changes nothing and an empty list gives 0. A bad entry is reported at
            // its own index while the others still count.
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
            // A number is the mask itself, not a layer index: 3 means layers 0 and 1.
            t.setInt(value, v);
        } else {
            Mismatch(t, j, ctx, path);
        }
    }
    static Json Write(const FieldType& t, const void* value) { return t.getInt(value); }
};

struct Vector2Codec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        float v[2];
        size_t n = 0;
        // Both limits are 2, so success means that v is completely filled, though it starts
        // uninitialised.
        if (ReadFloats(j, v, kXYZW, 2, 2, n))
            *static_cast<Vector2*>(value) = Vector2(v[0], v[1]);
        else
            Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) {
        auto v = *static_cast<const Vector2*>(value);
        return Json::array({v.x, v.y});
    }
};

struct Vector3Codec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        float v[3];
        size_t n = 0;
        // With both limits at 3, a two-element array or an object without "z" is a mismatch, not a
        // vector with a zero.
        if (ReadFloats(j, v, kXYZW, 3, 3, n))
            *static_cast<Vector3*>(value) = Vector3(v[0], v[1], v[2]);
        else
            Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) {
        auto v = *static_cast<const Vector3*>(value);
        return Json::array({v.x, v.y, v.z});
    }
};

// Euler angles [x, y, z] in degrees.
struct QuaternionCodec {
    static void Read(const FieldType&, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        float v[3];
        size_t n = 0;
        // Has its own message, since the type's name alone would not tell an author to write three
        // angles in degrees.
        if (ReadFloats(j, v, kXYZW, 3, 3, n))
            *static_cast<Quaternion*>(value) = Quaternion::Euler(v[0], v[1], v[2]);
        else
            ctx.Report(path, Format("expected Euler angles [x, y, z] in degrees, got {0}", JsonDescribe(j)));
    }
    static Json Write(const FieldType&, const void* value) {
        // Many angle triples describe one rotation (370 and 10 degrees turn alike), so the angles
        // written need not be the ones that were read.
        auto e = static_cast<const Quaternion*>(value)->eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

// [r, g, b(, a)], { "r", "g", "b"(, "a") } or "#rrggbb(aa)".
struct ColorCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        // Alpha is preset to 1, so [1, 0.5, 0] is opaque. Channels given as numbers are fractions,
        // not 0 to 255, and are not range checked here.
        float v[4] = {0, 0, 0, 1};
        size_t n = 0;
        Color c;
        if (j.is_string() && ReadHexColor(j.get<std::string>(), c))
            *static_cast<Color*>(value) = c;
        else if (!j.is_string() && ReadFloats(j, v, kRGBA, 3, 4, n))
            *static_cast<Color*>(value) = Color(v[0], v[1], v[2], v[3]);
        else
            Mismatch(t, j, ctx, path);
    }
    static Json Write(const FieldType&, const void* value) {
        auto c = *static_cast<const Color*>(value);
        // Written as four numbers even when it was read from a hex string.
        return Json::array({c.r, c.g, c.b, c.a});
    }
};

// A list of keys [time, value(, inTangent, outTangent)], or { "keys": [...] }.
struct CurveCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        const Json* keys = &j;
        // The wrapped form counts only when "keys" is the sole key; an object with others fails
        // the array test below, and the curve is left unchanged.
        if (j.is_object() && j.size() == 1 && j.contains("keys")) keys = &j["keys"];
        if (!keys->is_array()) {
            Mismatch(t, j, ctx, path);
            return;
        }
        // Keys are gathered apart, then replace the curve's old ones together. A bad key is
        // reported and left out while the good ones stay, and an empty list empties the curve.
        std::vector<Keyframe> out;
        for (size_t i = 0; i < keys->size(); ++i) {
            Keyframe k;
            if (ReadKeyframe((*keys)[i], k))
                out.push_back(k);
            else
                ctx.Report(JsonIndex(path, i), Format("expected a key [time, value(, inTangent, outTangent)], got {0}",
                                                      JsonDescribe((*keys)[i])));
        }
        static_cast<AnimationCurve*>(value)->SetKeys(std::move(out));
    }
    static Json Write(const FieldType&, const void* value) {
        Json out = Json::array();
        for (const Keyframe& k : static_cast<const AnimationCurve*>(value)->keys())
            out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
        return out;
    }
};

// { "mode", "colorKeys": [{ "color", "time" }], "alphaKeys": [{ "alpha", "time" }] }
struct GradientCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) {
            Mismatch(t, j, ctx, path);
            return;
        }
        auto* g = static_cast<Gradient*>(value);
        // Starts from the keys the gradient already has, so a file that gives only "alphaKeys"
        // keeps the present colours.
        std::vector<GradientColorKey> colors = g->colorKeys();
        std::vector<GradientAlphaKey> alphas = g->alphaKeys();
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string p = JsonKey(path, it.key());
            const Json& v = it.value();
            if (it.key() == "mode") {
                // Comparing JSON values of different types is simply false, so no type test is
                // needed first.
                if (v == "Blend" || v == 0)
                    g->mode = Gradient::Mode::Blend;
                else if (v == "Fixed" || v == 1)
                    g->mode = Gradient::Mode::Fixed;
                else
                    ctx.Report(p, Format("expected \"Blend\" or \"Fixed\", got {0}", JsonDescribe(v)));
            } else if (it.key() == "colorKeys" && v.is_array()) {
                // A given list replaces the old keys instead of adding to them.
                colors.clear();
                for (size_t i = 0; i < v.size(); ++i) {
                    GradientColorKey k;
                    const Json& e = v[i];
                    // The order matters: contains must come before e["time"], because indexing a
                    // const JSON object with an absent key is not allowed.
                    if (e.is_object() && e.contains("color") && e.contains("time") && e["time"].is_number()) {
                        // ColorCodec reports a bad colour under its own path. The key is still
                        // added, with the colour it was constructed with, so its time is kept.
                        ColorCodec::Read(*FieldTypeOf<Color>(), &k.color, e["color"], ctx,
                                         JsonKey(JsonIndex(p, i), "color"));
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
                    // Both numbers are tested before the get calls, which throw on another type. A
                    // key that fails is left out.
                    if (e.is_object() && e.contains("alpha") && e["alpha"].is_number() && e.contains("time") &&
                        e["time"].is_number())
                        alphas.push_back({e["alpha"].get<float>(), e["time"].get<float>()});
                    else
                        ctx.Report(JsonIndex(p, i), Format("expected { \"alpha\", \"time\" }, got {0}", JsonDescribe(e)));
                }
            } else {
                ctx.Report(p, Format("unknown key '{0}' of a Gradient", Quote(it.key())));
            }
        }
        // Set once after the loop, so the result does not depend on the order of the keys in the
        // file.
        g->SetKeys(std::move(colors), std::move(alphas));
    }
    static Json Write(const FieldType&, const void* value) {
        auto* g = static_cast<const Gradient*>(value);
        Json out = Json::object();
        // Written by name; Read takes the names as well as 0 and 1.
        out["mode"] = g->mode == Gradient::Mode::Fixed ? "Fixed" : "Blend";
        out["colorKeys"] = Json::array();
        for (auto& k : g->colorKeys())
            out["colorKeys"].push_back({{"color", ColorCodec::Write(*FieldTypeOf<Color>(), &k.color)}, {"time", k.time}});
        out["alphaKeys"] = Json::array();
        for (auto& k : g->alphaKeys()) out["alphaKeys"].push_back({{"alpha", k.alpha}, {"time", k.time}});
        return out;
    }
};

// Ref<T>: "#id" of the same file (resolved once the file is built), a
// template name, or null.
struct ObjectRefCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        // An explicit null clears the reference, while a refused value leaves it as it was.
        if (j.is_null()) {
            t.setObject(value, nullptr);
            return;
        }
        if (!j.is_string() || j.get<std::string>().empty()) {
            ctx.Report(path, Format("expected \"#id\" or a template name, got {0}", JsonDescribe(j)));
            return;
        }
        std::string s = j.get<std::string>();
        // "#boss" is queued with the id "boss", the field's address and its type; the field is set
        // only when the queue is resolved. Text without "#" is a template name.
        if (s[0] == '#') {
            if (!ctx.localIds)
                ctx.Report(path, "local ids work only inside a template");
            else
                ctx.refs.push_back({value, &t, s.substr(1), path});
            return;
        }
        Resources::SetTemplateRef(s, value, &t, ctx, path);
    }
    static Json Write(const FieldType& t, const void* value) { return ObjectLabel(t.getObject(value)); }
};

// AssetRef<T>: a data asset name, or null.
struct AssetRefCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            t.setAsset(value, nullptr);
            return;
        }
        if (!j.is_string()) {
            ctx.Report(path, Format("expected a data asset name, got {0}", JsonDescribe(j)));
            return;
        }
        std::string name = j.get<std::string>();
        // Takes ctx and path along, so a failed load adds no message here and leaves the field
        // alone.
        std::shared_ptr<DataAsset> asset = Resources::LoadAssetNested(name, ctx, path);
        if (!asset) return;
        // setAsset returns false when the asset's class does not fit the field. The message then
        // names both types, with "?" when the registry does not know the actual one.
        if (!t.setAsset(value, asset)) {
            const TypeInfo* actual = TypeRegistry::Of(*asset);
            ctx.Report(path, Format("data asset '{0}' is a {1}, not a {2}", Quote(name), actual ? actual->name : std::string("?"),
                                    RefTargetName(t)));
        }
    }
    static Json Write(const FieldType& t, const void* value) {
        DataAsset* a = t.getAsset(value);
        // An asset made in code has an empty name and is written as an empty string; only a
        // missing asset gives null.
        return a ? Json(a->assetName()) : Json(nullptr);
    }
};

struct ArrayCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) {
            Mismatch(t, j, ctx, path);
            return;
        }
        // Sized once before any element is read: elements may queue their own addresses in ctx,
        // and growing the array later could move them. A bad element keeps its slot, so indexes
        // match the file.
        t.resize(value, j.size());
        for (size_t i = 0; i < j.size(); ++i) ReadValue(*t.element, t.at(value, i), j[i], ctx, JsonIndex(path, i));
    }
    static Json Write(const FieldType& t, const void* value) {
        Json out = Json::array();
        size_t n = t.size(value);
        // The cast is needed because at takes a mutable pointer; the element is only read.
        for (size_t i = 0; i < n; ++i) out.push_back(WriteValue(*t.element, t.at(const_cast<void*>(value), i)));
        return out;
    }
};

// A registered plain struct: an object of its fields.
struct RecordCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) {
            Mismatch(t, j, ctx, path);
            return;
        }
        // Without registered fields there is nothing to match the keys against, so the whole
        // object is reported once rather than key by key.
        if (!t.type || !t.type->registered) {
            ctx.Report(path, Format("type {0} has no registered fields", t.Name()));
            return;
        }
        ReadFields(*t.type, value, j, ctx, path, {});
    }
    static Json Write(const FieldType& t, const void* value) {
        // An unregistered type gives an empty object, without a message, as writing has no context
        // to report to.
        return t.type && t.type->registered ? WriteFields(*t.type, value) : Json::object();
    }
};

// A BindingList: a list of { "target": "#id", "method": "Type.Method", "argument": ... }.
struct BindingsCodec {
    static void Read(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) {
            Mismatch(t, j, ctx, path);
            return;
        }
        auto* list = static_cast<BindingList*>(value);
        // Clear also stops any Invoke of this list that is still running, so old and new bindings
        // do not mix in one pass.
        list->Clear();
        for (size_t i = 0; i < j.size(); ++i) list->Add(Binding{});
        // every binding is in place before any is read: pending ones keep their address
        for (size_t i = 0; i < j.size(); ++i) ReadBinding((*list)[i], j[i], ctx, JsonIndex(path, i));
    }
    // Targets come out as "@name" labels, so this output is for viewing and does not load back as
    // bindings.
    static Json Write(const FieldType&, const void* value) {
        Json out = Json::array();
        for (const Binding& b : *static_cast<const BindingList*>(value)) {
            Json e = {{"target", ObjectLabel(b.target.Get())}, {"method", b.method}};
            // The key is left out for None, just as a file leaves it out when there is no
            // constant.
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
};

// Makes one constant per codec class from its static Read and Write, so a class with other
// signatures fails to compile. The constants live as long as the program, which lets CodecOf
// return references.
template <class C>
constexpr FieldCodec kCodec{&C::Read, &C::Write};

}  // namespace

// A new kind needs a codec class and a case here. There is no default label, so compilers that
// warn about unhandled enum values can point out a forgotten one.
const FieldCodec& CodecOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return kCodec<BoolCodec>;
        case FieldKind::Int: return kCodec<IntCodec>;
        case FieldKind::Float: return kCodec<FloatCodec>;
        case FieldKind::String: return kCodec<StringCodec>;
        case FieldKind::Enum: return kCodec<EnumCodec>;
        case FieldKind::Layer: return kCodec<LayerCodec>;
        case FieldKind::LayerMask: return kCodec<LayerMaskCodec>;
        case FieldKind::Vector2: return kCodec<Vector2Codec>;
        case FieldKind::Vector3: return kCodec<Vector3Codec>;
        case FieldKind::Quaternion: return kCodec<QuaternionCodec>;
        case FieldKind::Color: return kCodec<ColorCodec>;
        case FieldKind::Curve: return kCodec<CurveCodec>;
        case FieldKind::Gradient: return kCodec<GradientCodec>;
        case FieldKind::ObjectRef: return kCodec<ObjectRefCodec>;
        case FieldKind::AssetRef: return kCodec<AssetRefCodec>;
        case FieldKind::Array: return kCodec<ArrayCodec>;
        case FieldKind::Record: return kCodec<RecordCodec>;
        case FieldKind::Bindings: return kCodec<BindingsCodec>;
    }
    return kCodec<IntCodec>;  // not reached: every kind has its codec above
}
