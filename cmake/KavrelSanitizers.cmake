# KAVREL_SANITIZE applies to everything built in this tree, so the engine and
# the tests that drive it are instrumented alike.
if(KAVREL_SANITIZE)
    add_compile_options(-fsanitize=${KAVREL_SANITIZE} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${KAVREL_SANITIZE})
endif()
