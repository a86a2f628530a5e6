// Built only by the tests of GoogleTestOnly.h, with the flags every test has. With
// KAVREL_PROBE_REFUSED each Qt Test check below must be refused at compile time; without
// it the same file must compile, so that the refusal comes from the guard and not from
// a set-up that cannot compile anything.
#include <gtest/gtest.h>

// After the guard, which came first: these must not bring the checks back.
#include <QTest>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

TEST(Probe, WaitsTheGoogleTestWay) {
    bool ready = false;
    QTimer::singleShot(0, [&ready] { ready = true; });
    ASSERT_TRUE(QTest::qWaitFor([&ready] { return ready; }, 1000)) << "the timer never fired";
#ifdef KAVREL_PROBE_REFUSED
    [[maybe_unused]] const int one = 1;
    QVERIFY(ready);
    QVERIFY2(ready, "ready");
    QFAIL("failed");
    QCOMPARE(one, 1);
    QCOMPARE_EQ(one, 1);
    QCOMPARE_NE(one, 2);
    QCOMPARE_LT(one, 2);
    QCOMPARE_LE(one, 1);
    QCOMPARE_GT(one, 0);
    QCOMPARE_GE(one, 1);
    QVERIFY_THROWS_NO_EXCEPTION(static_cast<void>(one));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, throw std::runtime_error("x"));
    QVERIFY_EXCEPTION_THROWN(throw std::runtime_error("x"), std::runtime_error);
    QTRY_VERIFY(ready);
    QTRY_VERIFY_WITH_TIMEOUT(ready, 1000);
    QTRY_VERIFY2(ready, "ready");
    QTRY_VERIFY2_WITH_TIMEOUT(ready, "ready", 1000);
    QTRY_COMPARE(one, 1);
    QTRY_COMPARE_WITH_TIMEOUT(one, 1, 1000);
    QTRY_COMPARE_EQ(one, 1);
    QTRY_COMPARE_EQ_WITH_TIMEOUT(one, 1, 1000);
    QTRY_COMPARE_NE(one, 2);
    QTRY_COMPARE_NE_WITH_TIMEOUT(one, 2, 1000);
    QTRY_COMPARE_LT(one, 2);
    QTRY_COMPARE_LT_WITH_TIMEOUT(one, 2, 1000);
    QTRY_COMPARE_LE(one, 1);
    QTRY_COMPARE_LE_WITH_TIMEOUT(one, 1, 1000);
    QTRY_COMPARE_GT(one, 0);
    QTRY_COMPARE_GT_WITH_TIMEOUT(one, 0, 1000);
    QTRY_COMPARE_GE(one, 1);
    QTRY_COMPARE_GE_WITH_TIMEOUT(one, 1, 1000);
    QSKIP("skipped");
    QEXPECT_FAIL("", "expected", Abort);
    QFETCH(int, value);
    QFETCH_GLOBAL(int, global);
    QTEST(one, "value");
#endif
}

}  // namespace
