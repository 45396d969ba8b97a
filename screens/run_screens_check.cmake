# Draws the screens into a fresh folder, checks that every listed shot wrote its PNG, then reads
# every PNG back: none may be unreadable or of one colour. With DARK set, in the dark theme, and
# no page's mean colour may be above 200 (a white page), the offline game's included. With KNOWN
# set (each theme has its own list), every text reads at its ratio on its ground (contrast.txt
# holds none but the pairs the design keeps) except the lines KNOWN lists, and each listed line of
# a shot drawn here still shows, so that the list only shrinks.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(theme)
set(mean)
if(DARK)
  set(theme --dark)
  # The splash's picture and its black greeting keep their colours in both themes.
  set(mean --max-mean 200 splash)
endif()
execute_process(COMMAND ${SCREENS} --list OUTPUT_VARIABLE listed RESULT_VARIABLE listing)
if(NOT listing EQUAL 0)
  message(FATAL_ERROR "screens --list failed: ${listing}")
endif()
string(REPLACE "\n" ";" names "${listed}")
list(FILTER names EXCLUDE REGEX "^$")
# SHARD of SHARDS draws one run of neighbouring shots, so that the whole set is drawn by tests in
# parallel, each well inside its time limit however many shots the program gains. Neighbours
# stay together: shots of one page share what they set up on the stand.
if(DEFINED SHARDS)
  list(LENGTH names count)
  math(EXPR per "(${count} + ${SHARDS} - 1) / ${SHARDS}")
  math(EXPR first "${SHARD} * ${per}")
  set(mine)
  if(first LESS count)
    list(SUBLIST names ${first} ${per} mine)
  endif()
  set(names ${mine})
endif()
# The run's clock starts at noon of today, whatever the hour it is made at: what the pages show from
# the time of day (an event past or coming, a tour's time slot, "сегодня" and "вчера") is then the
# same in every run, and so are the texts the contrast lists name. The stand the program starts
# runs on the same clock; the timers' monotonic clock is left alone.
find_program(FAKETIME faketime)
if(NOT FAKETIME)
  message(FATAL_ERROR "no faketime (scripts/install-deps.sh installs it)")
endif()
string(TIMESTAMP today "%Y-%m-%d")
if(names)
  execute_process(COMMAND ${FAKETIME} -m --exclude-monotonic "${today} 12:00:00" ${SCREENS} --out ${OUT} ${theme} ${names}
                  RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "screens failed: ${drawn}")
  endif()
endif()
foreach(name IN LISTS names)
  if(NOT EXISTS ${OUT}/${name}.png)
    message(FATAL_ERROR "no ${name}.png in ${OUT}")
  endif()
endforeach()
if(NOT DEFINED SHARD OR SHARD EQUAL 0)
  execute_process(COMMAND ${SCREENS} --out ${OUT} no_such_screen RESULT_VARIABLE refused ERROR_QUIET)
  if(NOT refused EQUAL 2)
    message(FATAL_ERROR "an unknown screen name was not refused: ${refused}")
  endif()
endif()
execute_process(COMMAND ${CHECK} ${OUT} ${mean} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "blank or unreadable PNGs in ${OUT}")
endif()

if(DEFINED KNOWN)
  include(${CMAKE_CURRENT_LIST_DIR}/check_contrast.cmake)
endif()
