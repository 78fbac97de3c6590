# Each layer gets an include root of its own holding only the folders it may see,
# so an engine source cannot include a game header.
set(NOCTHAR_ENGINE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include-roots/engine)
set(NOCTHAR_GAME_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include-roots/game)
file(MAKE_DIRECTORY ${NOCTHAR_ENGINE_INCLUDE_ROOT} ${NOCTHAR_GAME_INCLUDE_ROOT})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine ${NOCTHAR_ENGINE_INCLUDE_ROOT}/engine SYMBOLIC)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/game ${NOCTHAR_GAME_INCLUDE_ROOT}/game SYMBOLIC)
