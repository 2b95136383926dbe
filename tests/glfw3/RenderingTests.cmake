# The OpenGL 3 renderer on a real context. Its frame comparison runs the
# same frame through the SDL2 renderer and the headless back end, each in a
# program of its own (the back ends share the RenderBackend_ names).
if(TARGET game_glfw3_backend AND TARGET game_sdl2_backend AND TARGET game_headless)
	add_executable(glfw3_rendering_frame_sdl2 RenderingDumpTest.cpp RenderingFrameTest.cpp)
	target_compile_definitions(glfw3_rendering_frame_sdl2 PRIVATE RENDERING_DUMP_SDL2)
	target_compile_options(glfw3_rendering_frame_sdl2 PRIVATE ${GAME_WARNINGS})
	target_link_libraries(glfw3_rendering_frame_sdl2 PRIVATE game_sdl2_backend)

	add_executable(glfw3_rendering_frame_headless RenderingDumpTest.cpp RenderingFrameTest.cpp)
	target_compile_definitions(glfw3_rendering_frame_headless PRIVATE RENDERING_DUMP_HEADLESS)
	target_compile_options(glfw3_rendering_frame_headless PRIVATE ${GAME_WARNINGS})
	target_link_libraries(glfw3_rendering_frame_headless PRIVATE "$<LINK_GROUP:RESCAN,game_core,game_headless>" PkgConfig::STB)

	add_executable(test_glfw3_rendering RenderingOpenGLTest.cpp RenderingFrameTest.cpp)
	target_compile_options(test_glfw3_rendering PRIVATE ${GAME_WARNINGS})
	target_compile_definitions(test_glfw3_rendering PRIVATE
		RENDERING_FRAME_SDL2="$<TARGET_FILE:glfw3_rendering_frame_sdl2>"
		RENDERING_FRAME_HEADLESS="$<TARGET_FILE:glfw3_rendering_frame_headless>"
		RENDERING_SCRATCH="${CMAKE_CURRENT_BINARY_DIR}")
	target_link_libraries(test_glfw3_rendering PRIVATE game_glfw3_backend GTest::gtest_main)
	# Reads the window's pixels back just before each present.
	target_link_options(test_glfw3_rendering PRIVATE "LINKER:--wrap=_Z28WindowBackend_OpenGL_Displayv")
	add_dependencies(test_glfw3_rendering glfw3_rendering_frame_sdl2 glfw3_rendering_frame_headless)

	# A display of its own (in_xvfb.sh); without Xvfb the tests run on the
	# display there is, or skip with a message when there is none.
	find_program(GAME_XVFB Xvfb)
	if(GAME_XVFB)
		add_test(NAME glfw3_rendering COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/in_xvfb.sh --screen 1280x1024x24 --leak-check
			$<TARGET_FILE:test_glfw3_rendering>)
	else()
		add_test(NAME glfw3_rendering COMMAND test_glfw3_rendering)
	endif()
	set_tests_properties(glfw3_rendering PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "no X display" RESOURCE_LOCK xvfb)
endif()
