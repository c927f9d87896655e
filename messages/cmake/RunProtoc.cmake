# Runs protoc on one schema file: generates its C++ classes into OUT_DIR, or,
# with ENCODE (a message type), encodes the text form in the file INPUT into
# the file OUTPUT. The schema files carry no syntax line (the peer's files
# don't), so protoc's "No syntax specified" note is dropped; any other output
# is passed on and a failure fails the build.
#
#   cmake -DPROTOC=<protoc> -DPROTO_DIR=<folder> -DPROTO=<file> -DOUT_DIR=<folder> -P RunProtoc.cmake
#   cmake -DPROTOC=<protoc> -DPROTO_DIR=<folder> -DPROTO=<file> -DENCODE=<type>
#         -DINPUT=<file> -DOUTPUT=<file> -P RunProtoc.cmake
if(ENCODE)
  execute_process(
    COMMAND "${PROTOC}" "--proto_path=${PROTO_DIR}" "--encode=${ENCODE}" "${PROTO_DIR}/${PROTO}"
    INPUT_FILE "${INPUT}"
    OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result
    ERROR_VARIABLE err)
else()
  execute_process(
    COMMAND "${PROTOC}" "--proto_path=${PROTO_DIR}" "--cpp_out=${OUT_DIR}" "${PROTO_DIR}/${PROTO}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
endif()
string(REGEX REPLACE "\\[libprotobuf WARNING[^]\n]*\\] No syntax specified[^\n]*\n?" "" err_rest "${err}")
string(STRIP "${err_rest}" err_rest)
if(out)
  message("${out}")
endif()
if(err_rest)
  message("${err_rest}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "protoc failed on ${PROTO}: ${err}")
endif()
