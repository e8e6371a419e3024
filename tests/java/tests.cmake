# The JNI layer against a real JVM. A C++ test program creates the JVM (JNI_CreateJavaVM, with
# -Xcheck:jni) and loads the Java host classes below, whose System.loadLibrary brings in
# libquillon_jni.so. The program links that library (the whole game) and nothing of the game
# statically, so the test sees the very globals the callbacks write. Under the Debug build's
# ASan the program is sanitized from its start, so no LD_PRELOAD is needed; only leak checking
# is off in it (the JVM never frees its own memory before exit).
if(TARGET quillon_jni AND QUILLON_JNI_DEFAULT_CLASSES)
  set(JAVAC "${QUILLON_JAVA_HOME}/bin/javac")
  if(NOT EXISTS "${JAVAC}")
    find_program(JAVAC javac)
  endif()
  set(JAVA_TEST_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/java_classes)
  file(GLOB JAVA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/com/quillon/game/*.java)
  add_custom_command(OUTPUT ${JAVA_TEST_CLASSES}/compiled.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JAVA_TEST_CLASSES}
    COMMAND ${JAVAC} -encoding UTF-8 -Xlint:all -d ${JAVA_TEST_CLASSES} ${JAVA_TEST_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${JAVA_TEST_CLASSES}/compiled.stamp
    DEPENDS ${JAVA_TEST_SOURCES}
    COMMENT "Compiling the Java test host")
  add_custom_target(quillon_java_test_classes ALL DEPENDS ${JAVA_TEST_CLASSES}/compiled.stamp)

  add_executable(java_tests ${CMAKE_CURRENT_LIST_DIR}/jni_test.cpp)
  add_dependencies(java_tests quillon_java_test_classes)
  target_include_directories(java_tests PRIVATE ${QUILLON_JNI_INCLUDE_DIRS}
    $<TARGET_PROPERTY:quillon_game,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:quillon_engine,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(java_tests PRIVATE quillon_jni ${QUILLON_JVM_LIBRARY} GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_compile_definitions(java_tests PRIVATE
    QUILLON_JAVA_CLASSES="${JAVA_TEST_CLASSES}"
    QUILLON_JNI_LIB_DIR="$<TARGET_FILE_DIR:quillon_jni>")
  add_test(NAME java_tests COMMAND java_tests --gtest_brief=1)
  set_tests_properties(java_tests PROPERTIES TIMEOUT 300
    FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|JNI call made|exceeds capacity")
elseif(TARGET quillon_jni)
  message(STATUS "Host classes differ from the Java test host: the JVM test is not built")
endif()
