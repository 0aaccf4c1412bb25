# The installed filter for a host's build:
#   w97filter::w97filter  the loadable module; a host loads it at run time (its file is
#                         $<TARGET_FILE:w97filter::w97filter>) and binds it through VwGetRtns
#   w97filter::w97headers the host-facing headers: routine table, call-backs, records, file object
#   w97filter::w97host    the stand-in host's file objects over compound files (host/host_file.h),
#                         for a host without a compound-file reader of its own
include("${CMAKE_CURRENT_LIST_DIR}/w97filterTargets.cmake")
