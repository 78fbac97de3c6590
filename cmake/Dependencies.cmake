find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

add_library(nocthar_deps INTERFACE)
target_link_libraries(nocthar_deps INTERFACE
  SDL2::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER
  box2d::box2d nlohmann_json::nlohmann_json
  OpenSSL::SSL OpenSSL::Crypto CURL::libcurl SQLite::SQLite3
  PkgConfig::SODIUM Threads::Threads)
target_include_directories(nocthar_deps SYSTEM INTERFACE /usr/include/stb)
# The single-header image writer (Debian's libstb-dev).
add_library(nocthar_stb INTERFACE)
target_include_directories(nocthar_stb SYSTEM INTERFACE /usr/include/stb)
