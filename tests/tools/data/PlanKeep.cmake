# The sheet planner's --keep: planning the demo's table again moves nothing,
# and a type the table gives no sheet is placed without moving any other.
#   cmake -DPLAN=... -DLINT=... -DCONTENT=... -DSCRATCH=... -P PlanKeep.cmake
set(npc ${CONTENT}/npc)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(plan table)
	execute_process(COMMAND ${PLAN} --frames ${npc}/frames.txt --table ${table}
		--rules ${npc}/sheets.txt --layouts ${CONTENT}/sheets/Npc --keep --update
		RESULT_VARIABLE rc ERROR_VARIABLE err)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "plan_npc_sheets --keep failed (${rc}): ${err}")
	endif()
endfunction()

# The demo's table comes out as it went in.
file(COPY ${npc}/npc.csv DESTINATION ${SCRATCH}/same)
plan(${SCRATCH}/same/npc.csv)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${npc}/npc.csv ${SCRATCH}/same/npc.csv RESULT_VARIABLE differ)
if(differ)
	message(FATAL_ERROR "--keep changed the demo's table: ${SCRATCH}/same/npc.csv")
endif()

# The falling debris (345) loses its sheet: it gets one back, the lint
# accepts the plan, and no other row changes.
file(READ ${npc}/npc.csv text)
# (CMake's expressions have no counted repeats: the sixteen fields before
# the sheet are spelled out.)
string(REPEAT "[^,\n]*," 16 fields)
string(REGEX REPLACE "\n345,(${fields})[^,\n]*," "\n345,\\1," cut "${text}")
if(cut STREQUAL text)
	message(FATAL_ERROR "the row of 345 was not found")
endif()
file(MAKE_DIRECTORY ${SCRATCH}/new)
file(WRITE ${SCRATCH}/new/npc.csv "${cut}")
plan(${SCRATCH}/new/npc.csv)
file(STRINGS ${npc}/npc.csv before)
file(STRINGS ${SCRATCH}/new/npc.csv after)
list(LENGTH before n)
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
	list(GET before ${i} a)
	list(GET after ${i} b)
	if(NOT a STREQUAL b AND NOT a MATCHES "^345,")
		message(FATAL_ERROR "--keep moved another type:\n${a}\n${b}")
	endif()
	if(a MATCHES "^345," AND NOT b MATCHES "^345,${fields}[A-Za-z0-9]+,")
		message(FATAL_ERROR "345 got no sheet: ${b}")
	endif()
endforeach()
file(GLOB entities ${CONTENT}/stages/*.entities)
execute_process(COMMAND ${LINT} --plan --frames ${npc}/frames.txt --table ${SCRATCH}/new/npc.csv
	--rules ${npc}/sheets.txt --layouts ${CONTENT}/sheets/Npc ${entities}
	RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "the plan with 345 placed again is not clean:\n${out}${err}")
endif()
