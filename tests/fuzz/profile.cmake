vx_fuzz(fuzz_profile SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_fuzz.cpp DEPS vx_profile)
