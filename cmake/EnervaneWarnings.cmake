# The warnings a target of the project is compiled with, set on each target by name (never for
# a whole folder), so that a target taken from elsewhere keeps its own. ENERVANE_STRICT makes
# them errors.
function(enervane_warnings)
    foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
            $<$<BOOL:${ENERVANE_STRICT}>:-Werror>)
    endforeach()
endfunction()
