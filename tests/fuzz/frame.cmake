# The frame's parsers: DDE command strings, one-string command lines, extension menu texts,
# frame messages.
vx_fuzz(fuzz_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_fuzz.cpp DEPS vx_frame)
