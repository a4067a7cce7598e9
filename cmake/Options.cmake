# Compile options shared by every target of ours.
add_library(quorvex_options INTERFACE)
target_compile_features(quorvex_options INTERFACE cxx_std_20)
target_compile_options(quorvex_options INTERFACE -Wall -Wextra)
if(DEFINED ENV{CI})
  target_compile_options(quorvex_options INTERFACE -Werror)
endif()
if(QUORVEX_TSAN)
  target_compile_options(quorvex_options INTERFACE -fsanitize=thread -g)
  target_link_options(quorvex_options INTERFACE -fsanitize=thread)
endif()
if(QUORVEX_PACKAGED)
  target_compile_definitions(quorvex_options INTERFACE QUORVEX_PACKAGED=1)
endif()

# A shared library of ours: export header, version, hidden symbols, output in lib/.
function(quorvex_library target export_base)
  generate_export_header(${target} BASE_NAME ${export_base}
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${target}_export.h)
  target_include_directories(${target} PUBLIC
    ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR}/include)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_link_libraries(${target} PRIVATE quorvex_options)
endfunction()
