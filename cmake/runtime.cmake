# The run folder of the program: build/<type>/ZARN holds the data folder
# "ZARNFiles" with the pictures drawn by zarn_pictures, and the help file.

set(ZARN_RUN_FOLDER ${CMAKE_BINARY_DIR}/ZARN)
set(ZARN_PICTURES
  ${ZARN_RUN_FOLDER}/ZARNFiles/Logo_ZARN.jpg
  ${ZARN_RUN_FOLDER}/ZARNFiles/STEEL.JPG
  ${ZARN_RUN_FOLDER}/ZARNFiles/Vert.bmp
  ${ZARN_RUN_FOLDER}/ZARNFiles/Rad.bmp
  ${ZARN_RUN_FOLDER}/ZARNFiles/Curv.bmp
  ${ZARN_RUN_FOLDER}/ZARNFiles/CastSize.bmp)

if(TARGET zarn_pictures)
  add_custom_command(
    OUTPUT ${ZARN_PICTURES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:zarn_pictures> ${ZARN_RUN_FOLDER}/ZARNFiles
    DEPENDS zarn_pictures
    COMMENT "Drawing the pictures of the data folder"
    VERBATIM)
endif()

add_custom_command(
  OUTPUT ${ZARN_RUN_FOLDER}/Tovel.HLP
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZARN_RUN_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/help/Tovel.HLP
          ${ZARN_RUN_FOLDER}/Tovel.HLP
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/Tovel.HLP
  COMMENT "Copying the help file"
  VERBATIM)

if(TARGET zarn_pictures)
  add_custom_target(zarn_run_folder ALL DEPENDS ${ZARN_PICTURES} ${ZARN_RUN_FOLDER}/Tovel.HLP)
else()
  add_custom_target(zarn_run_folder ALL DEPENDS ${ZARN_RUN_FOLDER}/Tovel.HLP)
endif()
