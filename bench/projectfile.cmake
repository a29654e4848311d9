add_executable(bench_projectfile ${CMAKE_CURRENT_LIST_DIR}/bench_projectfile.cpp)
target_link_libraries(bench_projectfile PRIVATE qvproject SQLite::SQLite3)
set_target_properties(bench_projectfile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
