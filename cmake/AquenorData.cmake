# The sample data files of data/ (XML, Lua, settings.ini) go into the build
# tree's data folder beside the generated pictures, fonts and sounds, so that
# the game runs with that folder as its working folder. The target "content"
# brings both: whatever needs the data depends on it.
file(GLOB_RECURSE AQN_DATA_FILES CONFIGURE_DEPENDS
    RELATIVE "${PROJECT_SOURCE_DIR}/data"
    "${PROJECT_SOURCE_DIR}/data/*")

set(copied_data_files)
foreach(file IN LISTS AQN_DATA_FILES)
    set(source "${PROJECT_SOURCE_DIR}/data/${file}")
    set(target "${AQN_DATA_DIR}/${file}")
    add_custom_command(
        OUTPUT "${target}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${target}"
        DEPENDS "${source}"
        VERBATIM)
    list(APPEND copied_data_files "${target}")
endforeach()

# The distributor's folder "screenbranding/" lies beside the data folder, as
# the game names it ("..\\screenbranding\\"): its advertising files go there.
file(GLOB_RECURSE AQN_BRANDING_FILES CONFIGURE_DEPENDS
    RELATIVE "${PROJECT_SOURCE_DIR}/screenbranding"
    "${PROJECT_SOURCE_DIR}/screenbranding/*")
foreach(file IN LISTS AQN_BRANDING_FILES)
    set(source "${PROJECT_SOURCE_DIR}/screenbranding/${file}")
    set(target "${AQN_DATA_DIR}/../screenbranding/${file}")
    add_custom_command(
        OUTPUT "${target}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${target}"
        DEPENDS "${source}"
        VERBATIM)
    list(APPEND copied_data_files "${target}")
endforeach()
add_custom_target(data_files DEPENDS ${copied_data_files})
add_dependencies(content data_files)

# The installed game is started from its install folder (the screensaver
# launcher does so), so the settings.ini installed beside it points line 1 at
# the build tree's data folder; its other lines are those of data/.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/settings.ini")
file(READ "${PROJECT_SOURCE_DIR}/data/settings.ini" settings_text)
string(FIND "${settings_text}" "\n" first_line_end)
string(SUBSTRING "${settings_text}" ${first_line_end} -1 settings_text)
string(PREPEND settings_text "path=${AQN_DATA_DIR}")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/installed/settings.ini" CONTENT "${settings_text}" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/installed/settings.ini" DESTINATION .)
