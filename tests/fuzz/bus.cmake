vx_fuzz(fuzz_bus SOURCES ${CMAKE_CURRENT_LIST_DIR}/bus_fuzz.cpp DEPS vx_bus)
