/*
 * Builds compact JSON text by appending to one string while a record's Reflect visits its fields
 * in order. Key puts the comma and the quoted name before a value, driven by a stack that holds
 * one flag for each open object or array. BeginRoot must therefore come before the first field,
 * and each Begin needs its matching End.
 */
#include "engine/core/JsonRecord.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.hpp"

namespace engine {

// A null name writes only the comma, which is the form array elements need. With fields a and b
// set to 1 and 2, the flag is true at a, so no comma comes out, then false at b, giving
// "a":1,"b":2.
void JsonWriter::Key(const char* name) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    if (name) {
        AppendQuoted(out_, name);
        out_ += ':';
    }
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (const char ch : s) {
        // Without the cast, bytes of 0x80 and up would be negative where char is signed and would
        // fall into the control character branch. With it, UTF-8 text passes through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void JsonWriter::AppendFloat(std::string& out, double v, bool single) {
    // JSON has no form for NaN or infinity, so both are written as 0.
    if (!std::isfinite(v)) {
        out += '0';
        return;
    }
    char buf[64];
    // Narrowing comes first because the shortest digits depend on the type: 0.1f prints as 0.1,
    // but the same value as a double prints as 0.10000000149011612.
    std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                                    : std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so r.ptr marks the end of the digits.
    out.append(buf, r.ptr);
}

void JsonWriter::Bool(const char* name, bool& v) {
    Key(name);
    out_ += v ? "true" : "false";
}
void JsonWriter::Int(const char* name, int64_t& v, int64_t, int64_t) {
    Key(name);
    out_ += std::to_string(v);
}
void JsonWriter::Float(const char* name, double& v, bool single) {
    Key(name);
    AppendFloat(out_, v, single);
}
void JsonWriter::String(const char* name, std::string& v) {
    Key(name);
    AppendQuoted(out_, v);
}
// Writes an object with one member per key. The commas are placed by hand because first_ gets no
// level for it: keys x and y with 1 and 2.5 give {"x":1,"y":2.5}.
void JsonWriter::Floats(const char* name, float* v, int n, const char* const* keys) {
    Key(name);
    out_ += '{';
    for (int i = 0; i < n; ++i) {
        if (i) out_ += ',';
        AppendQuoted(out_, keys[i]);
        out_ += ':';
        AppendFloat(out_, v[i], true);
    }
    out_ += '}';
}
// The number is written, not the entry's name, so renumbering an enum changes what stored records
// mean.
void JsonWriter::Enum(const char* name, int64_t& v, const std::vector<EnumEntry>*) {
    Key(name);
    out_ += std::to_string(v);
}
void JsonWriter::ObjectRef(const char* name, GameObject*&) { Fail(name, "references cannot be written to a record"); }
void JsonWriter::ComponentRef(const char* name, Component*&, const ComponentTypeInfo&) {
    Fail(name, "references cannot be written to a record");
}
void JsonWriter::AssetRef(const char* name, Asset*& v, const AssetTypeInfo&) {
    Key(name);
    AppendQuoted(out_, v ? v->Path() : std::string());
}
bool JsonWriter::BeginObject(const char* name) {
    Key(name);
    out_ += '{';
    first_.push_back(true);
    return true;
}
void JsonWriter::EndObject() {
    out_ += '}';
    first_.pop_back();
}
// The size is ignored here, since elements simply follow as separate calls until EndArray.
bool JsonWriter::BeginArray(const char* name, size_t&) {
    Key(name);
    out_ += '[';
    first_.push_back(true);
    return true;
}
void JsonWriter::EndArray() {
    out_ += ']';
    first_.pop_back();
}
// Writing null after the key keeps the surrounding text valid JSON even though the field could not
// be written.
void JsonWriter::Fail(const char* name, const std::string& reason) {
    Log::Error(std::string("JSON record field ") + (name ? name : "?") + ": " + reason);
    Key(name);
    out_ += "null";
}

}  // namespace engine
