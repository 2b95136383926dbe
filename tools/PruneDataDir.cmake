# Removes files from the data directory that no rule makes any more (a
# renamed or deleted layout), so the folder always matches content/.
#   cmake -DDATA_DIR=... -DKEEP_FILE=... -P PruneDataDir.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${KEEP_FILE}" keep)
file(GLOB_RECURSE present LIST_DIRECTORIES false "${DATA_DIR}/*")
foreach(file IN LISTS present)
	if(NOT file IN_LIST keep AND NOT file MATCHES "\\.tmp$")
		file(REMOVE "${file}")
		message(STATUS "Removed ${file}: no rule makes it")
	endif()
endforeach()
