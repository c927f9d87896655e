# Runs protoc on one schema file. The schema files carry no syntax line (the
# peer's files don't), so protoc's "No syntax specified" note is dropped; any
# other output is passed on and a failure fails the build.
execute_process(
  COMMAND "${PROTOC}" "--proto_path=${PROTO_DIR}" "--cpp_out=${OUT_DIR}" "${PROTO_DIR}/${PROTO}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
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
