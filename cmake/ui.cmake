# The Qt layers: platform/, diagrams/, graphs/ and app/ form one static library
# (zarn_ui) so that the windows of different layers can refer to each other
# through their headers; app/main.cpp alone makes the program.
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
find_package(QCustomPlotQt6 REQUIRED)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

file(GLOB ZARN_UI_SOURCES CONFIGURE_DEPENDS
  platform/*.cpp platform/*.h
  diagrams/*.cpp diagrams/*.h
  graphs/*.cpp graphs/*.h
  app/*.cpp app/*.h)
list(FILTER ZARN_UI_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")

if(ZARN_UI_SOURCES)
  add_library(zarn_ui STATIC ${ZARN_UI_SOURCES})
  target_include_directories(zarn_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(zarn_ui PUBLIC zarn_model Qt6::Widgets QCustomPlotQt6::QCustomPlotQt6
    JPEG::JPEG PkgConfig::XLSXWRITER)

  zarn_test_folder(platform zarn_ui)
  # The help viewer's tests open the help file the program ships.
  if(TARGET test_platform)
    target_compile_definitions(test_platform PRIVATE ZARN_HELP_FILE="${CMAKE_CURRENT_SOURCE_DIR}/help/Tovel.HLP")
  endif()
  zarn_test_folder(diagrams zarn_ui)
  zarn_test_folder(graphs zarn_ui)
  zarn_test_folder(app zarn_ui)

  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
    add_executable(zarn app/main.cpp)
    target_link_libraries(zarn PRIVATE zarn_ui)
    add_test(NAME Program.WithoutADisplaySaysSoInOneLine
      COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/app/without_display.sh $<TARGET_FILE:zarn>)
  endif()
endif()

# The pictures of the data folder are drawn by a small tool of our own.
file(GLOB ZARN_TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
if(ZARN_TOOL_SOURCES AND TARGET zarn_ui)
  add_executable(zarn_pictures ${ZARN_TOOL_SOURCES})
  target_link_libraries(zarn_pictures PRIVATE zarn_ui)
endif()

# The program's run folder (data folder and help file), when it is described.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/runtime.cmake)
  include(cmake/runtime.cmake)
endif()

# The graph tests read the workbook's zip container back with zlib.
if(TARGET test_graphs)
  find_package(ZLIB REQUIRED)
  target_link_libraries(test_graphs PRIVATE ZLIB::ZLIB)
endif()
