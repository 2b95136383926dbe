# cmake -DOUT=FILE -DIN="A|B|..." -P Concat.cmake: writes the files one after
# the other into FILE, byte for byte.
string(REPLACE "|" ";" IN "${IN}")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
	message(FATAL_ERROR "cannot join ${IN} into ${OUT}")
endif()
