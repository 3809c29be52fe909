# The toolbar bitmap and the program icon are drawn at build time by a
# program of ours and compiled into the Qt library as resources.

add_executable(kestrix_make_artwork ${CMAKE_CURRENT_LIST_DIR}/make_artwork.cpp)
target_link_libraries(kestrix_make_artwork PRIVATE Qt6::Gui)

set(KX_ART_OUTPUTS ${KX_ART_DIR}/artwork.qrc ${KX_ART_DIR}/toolbar.png ${KX_ART_DIR}/charcodes.png)
foreach(size ${KX_ICON_SIZES})
  list(APPEND KX_ART_OUTPUTS ${KX_ART_DIR}/icon-${size}.png)
endforeach()

add_custom_command(OUTPUT ${KX_ART_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kestrix_make_artwork> ${KX_ART_DIR}
  DEPENDS kestrix_make_artwork
  COMMENT "Drawing the toolbar bitmap and the program icon")
add_custom_command(OUTPUT ${KX_ART_DIR}/artwork_rc.cpp
  COMMAND Qt6::rcc -name kestrix_artwork -o ${KX_ART_DIR}/artwork_rc.cpp ${KX_ART_DIR}/artwork.qrc
  DEPENDS ${KX_ART_OUTPUTS}
  WORKING_DIRECTORY ${KX_ART_DIR})
set_source_files_properties(${KX_ART_DIR}/artwork_rc.cpp PROPERTIES SKIP_AUTOMOC ON)
target_sources(kestrix_platform_qt PRIVATE ${KX_ART_DIR}/artwork_rc.cpp)
