#pragma once
// Where the game keeps per-user files, after the XDG base directory rules: data under
// $XDG_DATA_HOME (or ~/.local/share), settings under $XDG_CONFIG_HOME (or ~/.config),
// each in a subfolder named as the application (Application::Name(): "nocthar"). A
// relative XDG value is ignored, as the rules say.
#include <string>

namespace engine {

class UserDirs {
public:
    static std::string DataDir();
    static std::string ConfigDir();

    // Creates path and its missing parents; new folders are private to the user (0700).
    static bool MakeDirs(const std::string& path);
    // The folder part of a file path ("" when it has none).
    static std::string ParentOf(const std::string& path);
};

}  // namespace engine
