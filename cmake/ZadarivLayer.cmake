# Every layer is one static library made of the sources in its folder, so that
# adding a file never means editing a list that several people touch at once.

function(zadariv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# zadariv_layer(<target> LIBS <dependencies...>)
function(zadariv_layer target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources MATCHES "\\.cpp")
    # A layer nobody has written yet still links, so the layers above need no special case.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  zadariv_warnings(${target})
endfunction()

# zadariv_test_suite(<target> [WIDGETS] LIBS <dependencies...>): one test program per
# folder. WIDGETS gives it a main that creates a QApplication first.
function(zadariv_test_suite target)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  if(ARG_WIDGETS)
    set(main_library zadariv_widget_test_main)
  else()
    set(main_library GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zadariv_test_support ${main_library} GTest::gmock)
  zadariv_warnings(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
