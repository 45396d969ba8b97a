# Runs one fuzz target (FUZZER, with ARGS, a ;-list) and fails when it finds something. The leak
# checker's own tracer thread sometimes crashes on a loaded machine ("Tracer caught signal 11",
# a known fault of the sanitizer runtime, not a finding about the code): such a run is repeated
# once, and a second crash of the same kind fails like any other.
foreach(attempt 1 2)
  execute_process(COMMAND ${FUZZER} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  if(rc EQUAL 0)
    return()
  endif()
  if(NOT out MATCHES "Tracer caught signal" OR NOT out MATCHES "LeakSanitizer has encountered a fatal error")
    break()
  endif()
  message("the leak checker's tracer crashed; running once more")
endforeach()
message(FATAL_ERROR "${FUZZER} failed: ${rc}")
