#pragma once
// The size of the screen (the window's drawable area, or the headless target) in
// pixels. The window module keeps it current; headless runs use the default.
namespace engine {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
};

}  // namespace engine
