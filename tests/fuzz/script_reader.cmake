vx_fuzz(fuzz_script_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_reader_fuzz.cpp
        DEPS vx_script_reader vx_script)
