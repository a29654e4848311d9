# What keeping the recovery state adds to leaving a field.
add_executable(bench_recovery ${CMAKE_CURRENT_LIST_DIR}/bench_recovery.cpp)
target_link_libraries(bench_recovery PRIVATE qvui)
target_compile_definitions(bench_recovery PRIVATE QV_APP_PATH="${QV_APP_PATH}")
add_dependencies(bench_recovery qvappdata)
set_target_properties(bench_recovery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
