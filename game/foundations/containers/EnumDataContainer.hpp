#pragma once
// A designer-filled table with one entry (EnumDataContainer<E, V>) or one pair of
// entries (EnumDataContainer<E, V1, V2>) per declared value of an enumeration, read
// by position or by value. The position of a value is its rank among the declared
// values sorted ascending. The enumeration declares its values through
// engine::EnumNames<E>.
//
// Content stores the arrays; the position map is built by the constructor and never
// stored, so a loaded container keeps it.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

// The declared values of an enumeration, ascending.
template <class TEnum>
std::vector<TEnum> DeclaredEnumValues() {
    static_assert(engine::EnumNames<TEnum>::defined, "declare the enumeration's values with engine::EnumNames");
    std::vector<TEnum> values;
    for (const auto& e : engine::EnumNames<TEnum>::Entries()) values.push_back(static_cast<TEnum>(e.value));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

template <class TEnum>
std::unordered_map<TEnum, int32_t> EnumPositions() {
    std::unordered_map<TEnum, int32_t> positions;
    const auto values = DeclaredEnumValues<TEnum>();
    for (size_t i = 0; i < values.size(); ++i) positions[values[i]] = static_cast<int32_t>(i);
    return positions;
}

template <class TEnum, class... TValues>
class EnumDataContainer;

template <class TEnum, class TValue>
class EnumDataContainer<TEnum, TValue> {
public:
    EnumDataContainer() : content(DeclaredEnumValues<TEnum>().size()), valueByEnum(EnumPositions<TEnum>()) {}

    const TValue& operator[](int32_t position) const { return content.at(static_cast<size_t>(position)); }
    const TValue& operator[](TEnum value) const { return content.at(static_cast<size_t>(valueByEnum.at(value))); }
    int32_t Length() const { return static_cast<int32_t>(content.size()); }
    // The number of values the enumeration declares: what Length must be.
    static int32_t DeclaredCount() { return static_cast<int32_t>(DeclaredEnumValues<TEnum>().size()); }

    void Reflect(engine::Reflector& r) {
        r("content", content);
        r("enumType", enumType);
    }

    std::vector<TValue> content;
    TEnum enumType{};

private:
    std::unordered_map<TEnum, int32_t> valueByEnum;
};

template <class TEnum, class TValue1, class TValue2>
class EnumDataContainer<TEnum, TValue1, TValue2> {
public:
    EnumDataContainer()
        : content1(DeclaredEnumValues<TEnum>().size()),
          content2(DeclaredEnumValues<TEnum>().size()),
          valueByEnum(EnumPositions<TEnum>()) {}

    std::pair<TValue1, TValue2> operator[](int32_t position) const {
        const size_t p = static_cast<size_t>(position);
        return {content1.at(p), content2.at(p)};
    }
    std::pair<TValue1, TValue2> operator[](TEnum value) const { return (*this)[valueByEnum.at(value)]; }
    int32_t Length() const { return static_cast<int32_t>(content1.size()); }
    static int32_t DeclaredCount() { return static_cast<int32_t>(DeclaredEnumValues<TEnum>().size()); }

    void Reflect(engine::Reflector& r) {
        r("content1", content1);
        r("content2", content2);
        r("enumType", enumType);
    }

    std::vector<TValue1> content1;
    std::vector<TValue2> content2;
    TEnum enumType{};

private:
    std::unordered_map<TEnum, int32_t> valueByEnum;
};

}  // namespace Nocthar
