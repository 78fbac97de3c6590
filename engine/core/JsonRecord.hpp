#pragma once
// Flat records on the wire and in secure storage: one compact object, keys in
// declaration order, every field written, floats in their shortest round-trip form,
// an unset text as "" and an unset list as []. Reading starts from a default record:
// an absent key leaves the field empty, zero or false, other keys are ignored, and an
// empty input is no record.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

class JsonWriter : public Reflector {
public:
    bool Reading() const override { return false; }
    void Bool(const char* name, bool& v) override;
    void Int(const char* name, int64_t& v, int64_t min = std::numeric_limits<int64_t>::min(),
             int64_t max = std::numeric_limits<int64_t>::max()) override;
    void Float(const char* name, double& v, bool single) override;
    void String(const char* name, std::string& v) override;
    void Floats(const char* name, float* v, int n, const char* const* keys) override;
    void Enum(const char* name, int64_t& v, const std::vector<EnumEntry>* names) override;
    void ObjectRef(const char* name, GameObject*& v) override;
    void ComponentRef(const char* name, Component*& v, const ComponentTypeInfo& type) override;
    void AssetRef(const char* name, Asset*& v, const AssetTypeInfo& type) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, size_t& size) override;
    void EndArray() override;
    void Fail(const char* name, const std::string& reason) override;

    void BeginRoot() { out_ += '{'; first_.push_back(true); }
    void EndRoot() { out_ += '}'; first_.pop_back(); }
    const std::string& Text() const { return out_; }

    static void AppendQuoted(std::string& out, std::string_view s);
    static void AppendFloat(std::string& out, double v, bool single);

private:
    void Key(const char* name);
    std::string out_;
    std::vector<bool> first_;
};

class JsonRecord {
public:
    template <class T>
    static std::string ToJson(const T& record) {
        T copy = record;
        JsonWriter w;
        w.BeginRoot();
        copy.Reflect(w);
        w.EndRoot();
        return w.Text();
    }

    // No record for an empty input; an error text (the parser's message) when the text
    // is not a JSON object.
    template <class T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
        nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            if (error) *error = j.is_discarded() ? "JSON parse error" : "JSON must represent an object type.";
            return std::nullopt;
        }
        T record{};
        AssetLoadContext ctx("record");
        JsonReader r(j, ctx, false);
        record.Reflect(r);
        return record;
    }
};

}  // namespace engine
