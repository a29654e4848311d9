# The shared lists on a local PostgreSQL server: a saved-borrower look-up (Open Existing) and an
# entry-assist list. bench/run starts a throwaway server with pg_virtualenv.
add_executable(bench_sharedlists ${CMAKE_CURRENT_LIST_DIR}/bench_sharedlists.cpp)
target_link_libraries(bench_sharedlists PRIVATE qvscreens)
set_target_properties(bench_sharedlists PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
