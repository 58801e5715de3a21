#include "core/widgets/list_search.h"

#include <QtTest>

// The search box of the short list pages and the text it keeps in force.
class TestListSearch : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Typed on a long list, then the list is loaded again with another size.
  void boxAndTextInForce_data() {
    QTest::addColumn<int>("before");  // whole-list size when the text was typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("after");  // whole-list size after the reload
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("inForce");
    QTest::newRow("six keep their box and text") << 6 << "nile" << 6 << true << "nile";
    QTest::newRow("shrunk to five: box and text gone") << 6 << "nile" << 5 << false << "";
    QTest::newRow("shrunk to none") << 9 << "nile" << 0 << false << "";
    QTest::newRow("grown stays") << 6 << " Nile " << 20 << true << " Nile ";
    QTest::newRow("five never had a box to type in") << 5 << "nile" << 6 << true << "";
  }
  void boxAndTextInForce() {
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(int, after);
    QFETCH(bool, shown);
    QFETCH(QString, inForce);
    ListSearch s;
    s.setCount(before);
    s.setText(typed);
    s.setCount(after);
    QCOMPARE(s.shown(), shown);
    QCOMPARE(s.text(), inForce);
    QCOMPARE(ListSearch::shownFor(after), shown);
  }

  // A box that hid once does not bring its old text back when the list grows again.
  void clearedTextStaysCleared() {
    ListSearch s;
    s.setCount(6);
    QVERIFY(s.setText("juba"));
    QVERIFY(s.setCount(5));
    QVERIFY(!s.setCount(5));
    s.setCount(6);
    QCOMPARE(s.text(), QString());
    QVERIFY(s.matches("Anything"));
  }

  void matchesTrimmedIgnoringCase_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("found");
    QTest::newRow("capitals with blanks") << "  NILE ex "
                                          << "Nile Express Transfers" << true;
    QTest::newRow("all blanks match all") << "   "
                                          << "Juba" << true;
    QTest::newRow("inner blank kept") << "123 4567"
                                      << "1234567" << false;
    QTest::newRow("part of digits") << "345"
                                    << "1234567" << true;
    QTest::newRow("not there") << "wau"
                               << "Juba" << false;
  }
  void matchesTrimmedIgnoringCase() {
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(bool, found);
    ListSearch s;
    s.setCount(6);
    s.setText(typed);
    QCOMPARE(s.matches(field), found);
  }
};

QTEST_GUILESS_MAIN(TestListSearch)
#include "tst_list_search.moc"
