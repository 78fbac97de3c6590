# The module graph. Each folder of engine/ and game/ is one module and one library
# (engine/physics builds engine_physics), declared in one line with what it may use:
#
#   nocthar_module(engine/physics DEPS engine/core engine/assets LIBS box2d::box2d)
#
#   DEPS        modules whose headers it includes; linked, and declared before it,
#               so the list reads from the bottom layer up
#   CYCLE_DEPS  includes that close a cycle: known to the include check but not
#               linked (a cycle of whole-linked libraries would be linked twice);
#               each one is an edge to drop
#   LIBS        outside libraries it uses
#   INTERNAL    headers of the module that only engine modules may include
#
# A folder that has no sources yet (not written, or headers only) still gets a target,
# an interface one, so a line for a folder to come never breaks the build. A folder
# with sources but no line stops the configure step: its code would silently be left
# out of every program.
#
# Every module is linked whole: engine modules, components and asset types register
# themselves from static initialisers that no other code names, and a plain static
# link would drop them.
#
# The graph is written to the build directory; the include check (a test) reads it and
# fails when a file includes a header of a module its module does not declare.

set_property(GLOBAL PROPERTY NOCTHAR_MODULES "")

# Links a module whole; one without sources (an interface target) has nothing to link.
function(nocthar_link_module target scope module)
  get_target_property(type ${module} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} ${scope} ${module})
  else()
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${module}>")
  endif()
endfunction()

function(nocthar_module path)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPS;CYCLE_DEPS;LIBS;INTERNAL")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "nocthar_module(${path}): unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT path MATCHES "^(engine|game)/[a-z0-9_]+$")
    message(FATAL_ERROR "nocthar_module(${path}): a module is a folder engine/<name> or game/<name>")
  endif()
  set(layer ${CMAKE_MATCH_1})
  string(REPLACE "/" "_" target ${path})
  get_property(declared GLOBAL PROPERTY NOCTHAR_MODULES)
  if(path IN_LIST declared)
    message(FATAL_ERROR "nocthar_module(${path}): declared twice")
  endif()
  foreach(dep ${arg_DEPS} ${arg_CYCLE_DEPS})
    if(layer STREQUAL "engine" AND dep MATCHES "^game/")
      message(FATAL_ERROR "nocthar_module(${path}): the engine knows nothing of the game (${dep})")
    endif()
  endforeach()
  foreach(dep ${arg_DEPS})
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "nocthar_module(${path}): ${dep} is not declared above it")
    endif()
  endforeach()

  if(layer STREQUAL "engine")
    set(root ${NOCTHAR_ENGINE_INCLUDE_ROOT})
  else()
    set(root ${NOCTHAR_GAME_INCLUDE_ROOT})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${path}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${NOCTHAR_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${root})
  foreach(dep ${arg_DEPS})
    string(REPLACE "/" "_" depTarget ${dep})
    nocthar_link_module(${target} ${scope} ${depTarget})
  endforeach()
  if(arg_LIBS)
    target_link_libraries(${target} ${scope} ${arg_LIBS})
  endif()

  set_property(GLOBAL APPEND PROPERTY NOCTHAR_MODULES ${path})
  set_property(GLOBAL PROPERTY NOCTHAR_DEPS_${target} ${arg_DEPS})
  set_property(GLOBAL PROPERTY NOCTHAR_CYCLE_DEPS_${target} ${arg_CYCLE_DEPS})
  set_property(GLOBAL PROPERTY NOCTHAR_INTERNAL_${target} ${arg_INTERNAL})
endfunction()

# After the last module line: refuses folders without a line, writes the graph for the
# include check, and makes the aggregate targets `engine`, `game` and `nocthar_all`
# (every module, linked whole) that programs and tests link.
function(nocthar_finish_modules)
  get_property(modules GLOBAL PROPERTY NOCTHAR_MODULES)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/engine/* ${CMAKE_SOURCE_DIR}/game/*)
  foreach(folder ${folders})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} OR folder IN_LIST modules)
      continue()
    endif()
    file(GLOB_RECURSE code ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.hpp)
    if(code)
      message(FATAL_ERROR "${folder} has code but no module line: add\n"
                          "  nocthar_module(${folder} DEPS <modules it includes> LIBS <libraries>)\n"
                          "to the module list in CMakeLists.txt")
    endif()
  endforeach()

  set(graph "# The module graph, written by cmake/Modules.cmake; read by the include check.\n")
  string(APPEND graph "set(NOCTHAR_MODULES ${modules})\n")
  add_library(engine INTERFACE)
  add_library(game INTERFACE)
  foreach(module ${modules})
    string(REPLACE "/" "_" target ${module})
    foreach(kind DEPS CYCLE_DEPS INTERNAL)
      get_property(values GLOBAL PROPERTY NOCTHAR_${kind}_${target})
      string(APPEND graph "set(${kind}_${target} ${values})\n")
    endforeach()
    if(module MATCHES "^engine/")
      nocthar_link_module(engine INTERFACE ${target})
    else()
      nocthar_link_module(game INTERFACE ${target})
    endif()
  endforeach()
  target_link_libraries(game INTERFACE engine)
  file(WRITE ${CMAKE_BINARY_DIR}/module-graph.cmake "${graph}")

  add_library(nocthar_all INTERFACE)
  target_link_libraries(nocthar_all INTERFACE game)
endfunction()
