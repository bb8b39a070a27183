# The browser build's tests, run by ctest in build-web.
enable_testing()

# Parity: the node driver plays every scenario script and the walks with the seed and the
# language the native tests use; its output must be the native executable's, line for line.
# TT_NATIVE_EXE names that executable (build.sh passes build/taptower); without it the scripts
# still must pass under node.
set(TT_NATIVE_EXE "" CACHE FILEPATH "The native taptower to compare the node driver with")
file(GLOB TT_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.tt)
foreach(script ${TT_SCRIPTS})
  get_filename_component(sname ${script} NAME_WE)
  add_test(NAME web.parity.${sname}
           COMMAND sh ${TT_WEB_DIR}/parity.sh ${TT_NODE} $<TARGET_FILE:taptower_node> "${TT_NATIVE_EXE}" ${script}
                   ${CMAKE_BINARY_DIR}/parity/${sname} en)
endforeach()
add_test(NAME web.parity.walk_true2_ja
         COMMAND sh ${TT_WEB_DIR}/parity.sh ${TT_NODE} $<TARGET_FILE:taptower_node> "${TT_NATIVE_EXE}"
                 ${CMAKE_SOURCE_DIR}/tests/scripts/walk_true2.tt ${CMAKE_BINARY_DIR}/parity/walk_true2_ja ja)

# The page in Debian's Chromium, driven by puppeteer-core (installed by npm ci from the
# committed lock file; it downloads no browser). Screenshots land in build-web/screenshots.
add_test(NAME web.browser
         COMMAND sh -c "command -v chromium >/dev/null || { echo 'chromium is not installed'; exit 77; }; npm ci --no-audit --no-fund --loglevel=error && exec '${TT_NODE}' --test"
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                     ENVIRONMENT "TT_WEB_SITE=${TT_SITE};TT_WEB_SHOTS=${CMAKE_BINARY_DIR}/screenshots")
