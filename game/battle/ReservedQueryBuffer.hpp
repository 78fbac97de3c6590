#pragma once
// The kept result lists of a pooled object's physics queries get their room when the
// object is made (at a pool's set-up), so that its first blast, pull or sweep in the
// middle of a run allocates nothing either. A crowd bigger than this grows a list once
// per object, which then keeps it for all its lives.
#include <cstddef>
#include <vector>

namespace Nocthar {

inline constexpr size_t QUERY_BUFFER_RESERVE = 32;

template <class T>
std::vector<T> ReservedQueryBuffer() {
    std::vector<T> v;
    v.reserve(QUERY_BUFFER_RESERVE);
    return v;
}

}  // namespace Nocthar
