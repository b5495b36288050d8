# The sample extension library in the real editor: loaded from the configuration directory
# only, its menu shown and its commands run.
vx_test(e2e_extension
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/extension_test.cpp
    DEPS vx_e2e_harness vx_bus)
add_dependencies(e2e_extension vorelix vo_ext_sample)
target_compile_definitions(e2e_extension PRIVATE VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
