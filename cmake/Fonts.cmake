# The fonts the program ships, in data/fonts beside the application library:
#   Inter (text), Noto Color Emoji (emoji), and ZanthIcons, built here from Material Icons.
# Missing sources are a warning: the program falls back to system fonts with one log line.
set(LUMO_FONTS_DIR ${LUMO_DATA_DIR}/fonts)

find_file(LUMO_MATERIAL_ICONS_TTF MaterialIcons-Regular.ttf
  PATHS /usr/share/fonts/truetype/material-design-icons-iconfont NO_DEFAULT_PATH)
find_path(LUMO_INTER_DIR Inter-Regular.otf PATHS /usr/share/fonts/opentype/inter NO_DEFAULT_PATH)
find_file(LUMO_EMOJI_TTF NotoColorEmoji.ttf PATHS /usr/share/fonts/truetype/noto NO_DEFAULT_PATH)

# fontTools comes with Debian's python3, which need not be the first python3 on the PATH.
find_program(LUMO_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LUMO_FONT_PYTHON)
  execute_process(COMMAND ${LUMO_FONT_PYTHON} -c "import fontTools"
    RESULT_VARIABLE lumo_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
  if(lumo_fonttools_missing)
    set(LUMO_FONT_PYTHON "")
  endif()
endif()

set(lumo_font_outputs)
set(lumo_icons_dir ${CMAKE_SOURCE_DIR}/scripts/fonts)
if(LUMO_MATERIAL_ICONS_TTF AND LUMO_FONT_PYTHON)
  add_custom_command(OUTPUT ${LUMO_FONTS_DIR}/ZanthIcons.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_FONTS_DIR}
    COMMAND ${LUMO_FONT_PYTHON} ${lumo_icons_dir}/build_zanth_icons.py ${LUMO_MATERIAL_ICONS_TTF}
            ${lumo_icons_dir}/icon-codepoints.md ${LUMO_FONTS_DIR}/ZanthIcons.ttf
    DEPENDS ${lumo_icons_dir}/build_zanth_icons.py ${lumo_icons_dir}/icon-codepoints.md
            ${LUMO_MATERIAL_ICONS_TTF}
    COMMENT "Building the ZanthIcons font" VERBATIM)
  list(APPEND lumo_font_outputs ${LUMO_FONTS_DIR}/ZanthIcons.ttf)
else()
  message(WARNING "ZanthIcons is not built: needs fonts-material-design-icons-iconfont and python3-fonttools")
endif()

function(lumo_ship_font source name)
  add_custom_command(OUTPUT ${LUMO_FONTS_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${LUMO_FONTS_DIR}/${name}
    DEPENDS ${source} VERBATIM)
  set(lumo_font_outputs ${lumo_font_outputs} ${LUMO_FONTS_DIR}/${name} PARENT_SCOPE)
endfunction()

lumo_ship_font(${lumo_icons_dir}/LICENSE-Apache-2.0.txt ZanthIcons-LICENSE.txt)
lumo_ship_font(${lumo_icons_dir}/ZanthIcons-NOTICE.txt ZanthIcons-NOTICE.txt)
if(LUMO_INTER_DIR)
  # The weights the screens use, 300 to 800.
  foreach(weight Light Regular Medium SemiBold Bold ExtraBold)
    lumo_ship_font(${LUMO_INTER_DIR}/Inter-${weight}.otf Inter-${weight}.otf)
  endforeach()
  if(EXISTS /usr/share/doc/fonts-inter/copyright)
    lumo_ship_font(/usr/share/doc/fonts-inter/copyright Inter-LICENSE.txt)
  endif()
else()
  message(WARNING "Inter is not shipped: needs fonts-inter")
endif()
if(LUMO_EMOJI_TTF)
  lumo_ship_font(${LUMO_EMOJI_TTF} NotoColorEmoji.ttf)
  if(EXISTS /usr/share/doc/fonts-noto-color-emoji/copyright)
    lumo_ship_font(/usr/share/doc/fonts-noto-color-emoji/copyright NotoColorEmoji-LICENSE.txt)
  endif()
endif()

add_custom_target(lumo_fonts ALL DEPENDS ${lumo_font_outputs})
