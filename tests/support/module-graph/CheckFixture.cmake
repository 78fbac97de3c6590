# Runs the include check over the small tree here and expects it to fail, naming each
# stray include and nothing that the graph allows.
#   cmake -DCHECK=<CheckModuleIncludes.cmake> -DFIXTURE=<this folder> -P CheckFixture.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${FIXTURE}/graph.cmake -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(code EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the graph:\n${all}")
endif()
set(expected
  "engine/side/Side.hpp: includes \"engine/high/High.hpp\", but engine/side does not declare engine/high"
  "engine/low/Low.hpp: includes \"game/app/App.hpp\", but engine/low does not declare game/app"
  "game/app/App.hpp: includes \"engine/low/Private.hpp\", which is internal to the engine"
  "game/app/App.hpp: includes \"game/missing/Missing.hpp\", which is in no module"
  "4 include(s) outside the module graph"
  "note: game/app declares engine/high but includes none of its headers")
foreach(line ${expected})
  string(FIND "${all}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report:\n  ${line}\nIt said:\n${all}")
  endif()
endforeach()
# An engine module may include another's internal header; a declared include is fine.
foreach(line "engine/high/High.hpp:" "engine/side/Side.hpp: includes \"engine/low")
  string(FIND "${all}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused an include the graph allows (${line}):\n${all}")
  endif()
endforeach()
