#pragma once

// Test programs whose tests share one core for the whole run build it in
// main(), after the application object, and hand it to the test object, whose
// class takes it: `explicit TestX(zq::Core &core)`. With the sender stopped,
// queued frames stay in the rings for TakeQueuedFrames; nothing is sent.

#include "Core.h"
#include "QueuedFrames.h"

#include <QtTest>

#include <memory>

#define ZQ_CORE_TEST_MAIN_IMPL(AppClass, TestObject, startSenderThread)                                      \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        AppClass app(argc, argv);                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        zq::Core::Options options;                                                                           \
        options.startSender = (startSenderThread);                                                           \
        zq::Core core(options);                                                                              \
        TestObject tc(core);                                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// QTEST_MAIN / QTEST_GUILESS_MAIN with a core whose sender is stopped.
#define ZQ_CORE_TEST_MAIN(TestObject) ZQ_CORE_TEST_MAIN_IMPL(QApplication, TestObject, false)
#define ZQ_CORE_TEST_GUILESS_MAIN(TestObject) ZQ_CORE_TEST_MAIN_IMPL(QCoreApplication, TestObject, false)
// The same with the sender running, for tests that talk to processors.
#define ZQ_CORE_TEST_MAIN_SENDING(TestObject) ZQ_CORE_TEST_MAIN_IMPL(QApplication, TestObject, true)
#define ZQ_CORE_TEST_GUILESS_MAIN_SENDING(TestObject)                                                        \
    ZQ_CORE_TEST_MAIN_IMPL(QCoreApplication, TestObject, true)
