#pragma once

// Test files are compiled several to a program: QTEST_MAIN and its kin register the test class under
// its name instead of defining main(), and the program runs the class its first argument names.

#include <QtTest>

namespace keldaTests {
using Runner = int (*)(int argc, char *argv[]);
bool add(const char *name, Runner run);
}  // namespace keldaTests

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                                                \
  static int keldaRun_##TestObject(int argc, char *argv[]) {                                                                               \
    TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                                                \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                                                     \
    __VA_ARGS__                                                                                                                            \
    TestObject tc;                                                                                                                         \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                                             \
    return QTest::qExec(&tc, argc, argv);                                                                                                  \
  }                                                                                                                                        \
  [[maybe_unused]] static const bool keldaRegistered_##TestObject = keldaTests::add(#TestObject, keldaRun_##TestObject);
