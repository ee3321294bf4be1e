# cmake -DFOLDER=DIR -DSTAMP=FILE -P layer-includes.cmake: refuses every include in the
# sources under DIR that climbs out of its folder or names an absolute path, such as
# "../settings/pagesettings.h" in the model. The compiler finds such a file from the
# including file's folder, past the include roots that keep each layer to the layers it
# links; a layer's header is included as "layer/file.h" instead. STAMP is written when
# every include passes.
file(GLOB_RECURSE sources ${FOLDER}/*.cpp ${FOLDER}/*.h ${FOLDER}/*.ui)
set(refused "")
foreach(source IN LISTS sources)
    file(STRINGS ${source} includes
        REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*[\">]|<header>[^<]*</header>")
    foreach(line IN LISTS includes)
        # A .ui file's custom widget names its header for the generated code to include.
        if(NOT line MATCHES "<header>([^<]*)</header>")
            string(REGEX MATCH "include[ \t]*[\"<]([^\">]*)" _ "${line}")
        endif()
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
            file(RELATIVE_PATH name ${FOLDER} ${source})
            string(STRIP "${line}" line)
            string(APPEND refused "\n  ${name}: ${line}")
        endif()
    endforeach()
endforeach()
if(refused)
    message(FATAL_ERROR "an include reaches past the layers' include roots (include a "
        "layer's header as layer/file.h, from a layer that links it):${refused}")
endif()
file(TOUCH ${STAMP})
