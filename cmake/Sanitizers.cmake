if(VORN_SANITIZE)
  set(vorn_sanitizers ${VORN_SANITIZE})
  # -fsanitize=undefined leaves out float-to-integer conversions that overflow; those are
  # exactly what bad input can provoke, so check them too.
  if(VORN_SANITIZE MATCHES "undefined")
    string(APPEND vorn_sanitizers ",float-cast-overflow")
  endif()
  add_compile_options(-fsanitize=${vorn_sanitizers} -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${vorn_sanitizers})
endif()
