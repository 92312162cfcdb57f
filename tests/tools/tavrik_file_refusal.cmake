# tavrik-file reads a file the way the document opens one: what the document
# refuses gives a message on standard error, exit status 2 and no output.
foreach(mode --text --svg)
  foreach(name latin1 letter)
    execute_process(COMMAND ${TOOL} ${mode} ${FIXTURES}/${name}.tavrik
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "${name}.tavrik: .*not a Tavrik document")
      message(FATAL_ERROR "${mode} ${name}: status ${status}, output '${out}', error '${err}'")
    endif()
  endforeach()
  execute_process(COMMAND ${TOOL} ${mode} ${FIXTURES}/square.tavrik
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${mode} square: status ${status}, error '${err}'")
  endif()
endforeach()
