# rovena_autogen_folder(target folder): notes for scripts/build that the target's moc step reads the
# headers of that source folder, so a header added there wipes only this target's autogen folder.
function(rovena_autogen_folder name folder)
  get_target_property(_binary ${name} BINARY_DIR)
  file(APPEND ${CMAKE_BINARY_DIR}/autogen-folders.txt "${folder} ${_binary}/${name}_autogen\n")
endfunction()

# rovena_library(name folder deps...): a static library of every source in the folder.
# A folder without sources yet becomes an interface library, so dependants still link.
function(rovena_library name folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(_sources)
    add_library(${name} STATIC ${_sources} ${_headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    rovena_autogen_folder(${name} ${folder})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# The test bodies that only run as a child process of another test (a second program writing the
# same settings file, a second workstation taking numbers) are started by that test with
# --gtest_filter; they stay out of the test list, so a skipped test always means something.
set(ROVENA_CHILD_PROCESS_TESTS "IniFileWriterChild.*:IniFileCounterChild.*:CounterWorker.*")

# rovena_tests(name folder deps...): one GoogleTest program of every test source in the folder.
function(rovena_tests name folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE test_support ${ARGN})
  rovena_autogen_folder(${name} ${folder})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                       TEST_FILTER "-${ROVENA_CHILD_PROCESS_TESTS}"
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# rovena_header_check(name root): an object library with one source per header under root that
# includes nothing but that header.
function(rovena_header_check name root)
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${root} ${CMAKE_SOURCE_DIR}/${root}/*.h)
  set(_sources)
  foreach(_header ${_headers})
    string(MAKE_C_IDENTIFIER ${_header} _id)
    set(_source ${CMAKE_BINARY_DIR}/header_check/${_id}.cpp)
    set(_text "#include \"${_header}\"\n")
    if(EXISTS ${_source})
      file(READ ${_source} _old)
    else()
      set(_old "")
    endif()
    if(NOT _old STREQUAL _text)
      file(WRITE ${_source} ${_text})
    endif()
    list(APPEND _sources ${_source})
  endforeach()
  add_library(${name} OBJECT ${_sources})
  # The headers' Q_OBJECT classes are mocced by their own libraries; here they are only compiled.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/${root})
  target_link_libraries(${name} PRIVATE ${ROVENA_SUBSYSTEMS})
endfunction()
