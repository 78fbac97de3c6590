# A small module graph for the include check's own test; the tree beside it breaks it
# in each way the check must catch.
set(NOCTHAR_MODULES engine/low engine/high engine/side game/app)
set(DEPS_engine_low)
set(INTERNAL_engine_low Private.hpp)
set(DEPS_engine_high engine/low)
set(DEPS_engine_side engine/low)
set(DEPS_game_app engine/low engine/high)
