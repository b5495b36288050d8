vx_fuzz(fuzz_menu_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_text_fuzz.cpp DEPS vx_menu_text)
