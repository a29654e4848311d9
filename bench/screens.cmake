# Opening every section screen (sample project, and 1,000 rows in every list table), leaving a grid
# cell, and the peak memory with every screen opened once.
add_executable(bench_screens ${CMAKE_CURRENT_LIST_DIR}/bench_screens.cpp)
target_link_libraries(bench_screens PRIVATE qvui)
target_compile_definitions(bench_screens PRIVATE QV_APP_PATH="${QV_APP_PATH}")
add_dependencies(bench_screens qvappdata)
set_target_properties(bench_screens PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
