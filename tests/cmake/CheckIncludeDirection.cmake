# Fails when an include runs upward: the engine knows nothing of the game, the framework
# nothing of the game folders, and a game folder reaches only the folders it builds on.
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckIncludeDirection.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# What each folder may include besides itself. app/, tests/ and bench/ may include anything.
set(may_engine "")
set(may_framework engine)
set(may_config engine framework)
# Chests pay through the currency and reach it through the service locator.
set(may_rewards engine framework config game)
set(may_ui engine framework)
# The ad and analytics package logs through the framework's message front.
set(may_monetization engine framework)
# The audio manager follows the car that the locator hands it.
set(may_audio engine framework game vehicle)
# The service locator holds the car's manager, the first run sets up the car, and the
# currency reports its changes to analytics.
set(may_game engine framework config level rewards ui screens audio tutorial vehicle monetization)
set(may_vehicle engine framework game config level audio)
set(may_level engine framework game config vehicle creatures ui screens audio monetization)
set(may_creatures engine framework game config vehicle level ui screens audio)
set(may_screens engine framework game config vehicle level creatures rewards ui audio tutorial monetization)
# The steps watch the level's car, camera and mascots.
set(may_tutorial engine framework game vehicle creatures level ui screens)

set(checked engine framework game config vehicle level creatures rewards ui screens audio tutorial monetization)
set(violations "")
foreach(folder ${checked})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" target "${line}")
      if(target MATCHES "\\.\\./")
        # A relative climb: resolve it against the including file's folder.
        get_filename_component(dir ${SOURCE_DIR}/${file} DIRECTORY)
        get_filename_component(resolved ${dir}/${target} ABSOLUTE)
        file(RELATIVE_PATH target ${SOURCE_DIR} ${resolved})
      endif()
      if(NOT target MATCHES "/")
        continue()  # a file beside this one
      endif()
      string(REGEX REPLACE "/.*$" "" top "${target}")
      if(top STREQUAL folder)
        continue()
      endif()
      list(FIND checked ${top} known)
      if(known LESS 0 AND NOT top MATCHES "^(app|tests|bench)$")
        continue()  # not one of ours
      endif()
      list(FIND may_${folder} ${top} allowed)
      if(allowed LESS 0)
        list(APPEND violations "${file} includes ${target}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations n)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${n} include(s) run against the direction of the layers:\n  ${text}")
endif()
message(STATUS "Includes run down the layers only")
