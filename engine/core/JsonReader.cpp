/*
 * Reads fields of a parsed JSON document into the caller's variables, by name inside an object and
 * in order inside a list. A stack of frames holds the current node, its next list index and its
 * path for messages; a Begin call that succeeds pushes a frame and the matching End call pops it.
 * The value readers fetch through Take, and a missing field leaves the variable as it was, so
 * defaults set beforehand survive. A value of the wrong kind is reported only when strict, while a
 * reference that cannot be resolved is reported in either mode.
 */
#include "engine/core/JsonReader.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/JsonChecks.hpp"

namespace engine {
namespace {
// A local static is made on first use, so a resolver can be set even during static initialisation.
JsonReader::AssetResolver& DefaultAssets() {
    static JsonReader::AssetResolver r;
    return r;
}

// Takes "#" with three or four pairs of hex digits: 7 characters give (7 - 1) / 2 = 3 pairs and
// alpha stays 255. "#ff8000" becomes 1, 0.502, 0, 1. The output is written only after the loop, so
// a refused text leaves it alone.
bool ParseHexColor(const std::string& s, float* out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned byte;
        if (std::sscanf(s.c_str() + 1 + 2 * i, "%2x", &byte) != 1) return false;
        v[i] = byte;
    }
    for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(v[i]) / 255.0f;
    return true;
}
}  // namespace

void JsonReader::SetDefaultAssetResolver(AssetResolver r) { DefaultAssets() = std::move(r); }

JsonReader::JsonReader(const nlohmann::json& root, AssetLoadContext& ctx, bool strict)
    : ctx_(ctx), strict_(strict), assets_(DefaultAssets()) {
    // Frames point into the document, so it must outlive the reader and stay unchanged while it is
    // read.
    stack_.push_back({&root, 0, ""});
}

// Looks without moving the list index. An explicit null is returned as a node here, whereas Take
// treats a null field as missing.
const nlohmann::json* JsonReader::Peek(const char* name) {
    Frame& f = stack_.back();
    if (!f.node) return nullptr;
    if (name == nullptr) {
        if (!f.node->is_array() || f.next >= f.node->size()) return nullptr;
        return &(*f.node)[f.next];
    }
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    return it == f.node->end() ? nullptr : &*it;
}

// Finds the value and builds its path even when there is none, so callers can always name the
// place: element 2 of "items" is "items[2]", and a field in it "items[2].speed".
const nlohmann::json* JsonReader::Take(const char* name, std::string& fieldPath) {
    Frame& f = stack_.back();
    if (name == nullptr) {
        fieldPath = f.path + "[" + std::to_string(f.next) + "]";
        if (!f.node || !f.node->is_array() || f.next >= f.node->size()) {
            // The index moves on even past the end, so the paths of further reads keep counting.
            ++f.next;
            return nullptr;
        }
        // A null element is returned as it is, so the typed readers see a value of the wrong kind
        // rather than a missing one.
        return &(*f.node)[f.next++];
    }
    fieldPath = f.path.empty() ? std::string(name) : f.path + "." + name;
    if (!f.node || !f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end() || it->is_null()) return nullptr;
    return &*it;
}

// In a list this also steps over the element; in an object it only works out the path.
std::string JsonReader::Skip(const char* name) {
    std::string p;
    Take(name, p);
    return p;
}

void JsonReader::Mismatch(const std::string& fieldPath, const char* expected) {
    if (strict_) ctx_.Fail(fieldPath, std::string("expected ") + expected);
}

void JsonReader::OutOfFloatRange(const std::string& fieldPath) {
    if (strict_) ctx_.Fail(fieldPath, "is out of the range of a float");
}

// Reports whether strict or not. Without a name the path is that of the current node, not of its
// next element.
void JsonReader::Fail(const char* name, const std::string& reason) {
    const Frame& f = stack_.back();
    std::string path = name ? (f.path.empty() ? std::string(name) : f.path + "." + name) : f.path;
    ctx_.Fail(path, reason);
}

void JsonReader::Bool(const char* name, bool& v) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (j->is_boolean()) v = j->get<bool>();
    else Mismatch(p, "a boolean");
}

void JsonReader::Int(const char* name, int64_t& v, int64_t min, int64_t max) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    // Separates a wrong kind from a wrong range: 2.5 is no integer, while 300 against a maximum of
    // 255 gets the range message. 3.0 passes as 3.
    const bool whole = j->is_number_integer() || (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>());
    if (!whole) return Mismatch(p, "an integer");
    if (const auto i = JsonToInt(*j, min, max)) v = *i;
    else if (strict_) ctx_.Fail(p, IntRangeText(min, max));
}

void JsonReader::Float(const char* name, double& v, bool single) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (!j->is_number()) return Mismatch(p, "a number");
    // Goes through float and back, so v holds exactly what a float field would store; 0.1 comes
    // out as about 0.1000000015.
    if (single) {
        if (const auto f = JsonToFloat(*j)) v = static_cast<double>(*f);
        else if (strict_) ctx_.Fail(p, "is out of the range of a float");
    } else if (const auto d = JsonToNumber(*j, std::numeric_limits<double>::max())) {
        v = *d;
    } else if (strict_) {
        ctx_.Fail(p, "is not a finite number");
    }
}

void JsonReader::String(const char* name, std::string& v) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (j->is_string()) v = j->get<std::string>();
    else Mismatch(p, "a string");
}

// Accepts a list of 2 to n numbers, an object with some of the keys, or, for n = 4, a hex colour.
// Components that are not given keep their values, so a list of 3 leaves v[3] alone. Values are
// stored one by one, and those before a bad one are already in v.
void JsonReader::Floats(const char* name, float* v, int n, const char* const* keys) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (j->is_array()) {
        if (j->size() > static_cast<size_t>(n) || j->size() < 2) return Mismatch(p, "a list of numbers");
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_number()) return Mismatch(p, "a list of numbers");
            const auto f = JsonToFloat((*j)[i]);
            if (!f) return OutOfFloatRange(p + "[" + std::to_string(i) + "]");
            v[i] = *f;
        }
    } else if (j->is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j->find(keys[i]);
            if (it == j->end()) continue;
            if (!it->is_number()) return Mismatch(p + "." + keys[i], "a number");
            const auto f = JsonToFloat(*it);
            if (!f) return OutOfFloatRange(p + "." + keys[i]);
            v[i] = *f;
        }
    } else if (j->is_string() && n == 4 && ParseHexColor(j->get<std::string>(), v)) {
    } else {
        // Four components may be a colour or a vector; a first key starting with 'r' tells them
        // apart for the message.
        Mismatch(p, n == 4 && keys[0][0] == 'r' ? "a colour" : "a vector");
    }
}

// Takes a declared name or its number. Without a table any integer is accepted and no string is.
// Unlike in Int, a float such as 2.0 is refused.
void JsonReader::Enum(const char* name, int64_t& v, const std::vector<EnumEntry>* names) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (j->is_number_integer()) {
        const int64_t i = j->get<int64_t>();
        if (names) {
            bool known = false;
            for (const auto& e : *names) known = known || e.value == i;
            if (!known) return Mismatch(p, "a declared value");
        }
        v = i;
    } else if (j->is_string() && names) {
        const std::string s = j->get<std::string>();
        for (const auto& e : *names) {
            if (s == e.name) {
                v = e.value;
                return;
            }
        }
        if (strict_) ctx_.Fail(p, "unknown value \"" + s + "\"");
    } else {
        Mismatch(p, "an enumeration value");
    }
}

void JsonReader::ObjectRef(const char* name, GameObject*& v) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    // rfind from position 0 tests only the start of the text, so this asks for a leading '#'. The
    // rest, "a/b" of "#a/b", goes to the resolver.
    if (!j->is_string() || j->get<std::string>().rfind('#', 0) != 0) return Mismatch(p, "an object reference \"#path\"");
    if (!objects_) return ctx_.Fail(p, "object references are only valid inside a template");
    GameObject* go = objects_(j->get<std::string>().substr(1));
    if (!go) return ctx_.Fail(p, "no object at " + j->get<std::string>());
    v = go;
}

void JsonReader::ComponentRef(const char* name, Component*& v, const ComponentTypeInfo& type) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (!j->is_string() || j->get<std::string>().rfind('#', 0) != 0)
        return Mismatch(p, "a component reference \"#path\"");
    if (!objects_) return ctx_.Fail(p, "component references are only valid inside a template");
    GameObject* go = objects_(j->get<std::string>().substr(1));
    if (!go) return ctx_.Fail(p, "no object at " + j->get<std::string>());
    // The type's own find picks the component, so the object alone is not enough: it must carry
    // one of the field's type.
    Component* c = type.find(go);
    if (!c) return ctx_.Fail(p, "the object at " + j->get<std::string>() + " has no component of the field's type");
    v = c;
}

void JsonReader::AssetRef(const char* name, Asset*& v, const AssetTypeInfo& type) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return;
    if (!j->is_string()) return Mismatch(p, "an asset path");
    const std::string path = j->get<std::string>();
    // An empty path clears the reference, while a null or missing field leaves it as it was.
    if (path.empty()) {
        v = nullptr;
        return;
    }
    if (!assets_) return ctx_.Fail(p, "no asset database to resolve \"" + path + "\"");
    std::string error;
    Asset* a = assets_(path, type, error);
    // The resolver's own message wins; the general one is for a failure that gave none.
    if (!a) return ctx_.Fail(p, error.empty() ? "cannot load \"" + path + "\"" : error);
    v = a;
}

bool JsonReader::BeginObject(const char* name) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return false;
    if (!j->is_object()) {
        Mismatch(p, "an object");
        return false;
    }
    // Take has already moved the enclosing list's index past this object, so after EndObject the
    // next read gets the following element, however much of this one was read.
    stack_.push_back({j, 0, p});
    return true;
}

// Only for a BeginObject that returned true: otherwise this pops the enclosing frame and later
// reads look in the wrong node.
void JsonReader::EndObject() { stack_.pop_back(); }

// On true, size is the element count and the caller reads the elements with null names. On false,
// size is untouched and no EndArray may follow.
bool JsonReader::BeginArray(const char* name, size_t& size) {
    std::string p;
    const auto* j = Take(name, p);
    if (!j) return false;
    if (!j->is_array()) {
        Mismatch(p, "a list");
        return false;
    }
    size = j->size();
    stack_.push_back({j, 0, p});
    return true;
}

// Elements left unread are dropped with the frame, and the enclosing frame goes on where it was.
void JsonReader::EndArray() { stack_.pop_back(); }

}  // namespace engine
