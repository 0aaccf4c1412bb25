# The installed filter for a host's build:
#   w97filter::w97filter  the loadable module; a host loads it at run time (its file is
#                         $<TARGET_FILE:w97filter::w97filter>) and binds it through VwGetRtns
#   w97filter::w97headers the public headers, include/w97filter/ (#include "w97filter/routines.h"):
#                         the routine table, the call-backs, their records and vocabulary, the file
#                         object; valid C11 and C++
#   w97filter::w97host    for C++ hosts: the stand-in host's file objects over compound files
#                         (#include "w97host/host_file.h"), with the headers and libdl
include("${CMAKE_CURRENT_LIST_DIR}/w97filterTargets.cmake")
