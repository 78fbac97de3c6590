#pragma once
// A captured PNG frame read back for pixel checks.
#include <cstddef>
#include <memory>
#include <string>

#include <stb_image.h>

namespace testing_support {

struct CapturedImage {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    bool Load(const std::string& path) {
        int n = 0;
        data.reset(stbi_load(path.c_str(), &w, &h, &n, 4));
        return data != nullptr;
    }
    // Pixels within the box (x0, y0 inclusive, row 0 at the top) that pass the test.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F&& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = data.get() + (static_cast<size_t>(y) * w + x) * 4;
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

}  // namespace testing_support
