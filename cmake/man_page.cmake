# Writes the manual page from the program's own --help and --version, with
# the hand-written sections of INCLUDE, gzip-compressed.
# Run with -DPROGRAM=exe -DNAME=name -DHELP2MAN=help2man -DINCLUDE=file.h2m -DOUTPUT=name.1.gz.
get_filename_component(work ${OUTPUT} DIRECTORY)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
# help2man carries a usage on only in GNU's "or:" form; ours goes on in an
# indented line, joined here so the whole usage is the synopsis.
string(REGEX REPLACE "\n +\\[" " [" help "${help}")
# Each further line of the usage text says one thing: a paragraph of its own.
string(REPLACE "\n" "\n\n" help "${help}")
# The footer names the program and the version from its version line.
string(REGEX MATCH "^[^ ]+ ([^ \n]+)" matched "${version}")
set(number "${CMAKE_MATCH_1}")
file(WRITE ${work}/help.txt "${help}")
file(WRITE ${work}/version.txt "${version}")
# help2man gets the texts by running "PROGRAM OPTION": here "cat help.txt".
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --include=${INCLUDE}
                        "--source=${NAME} ${number}"
                        --help-option=help.txt --version-option=version.txt --output=page.1 cat
                WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nc page.1 WORKING_DIRECTORY ${work} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${work}/help.txt ${work}/version.txt ${work}/page.1)
