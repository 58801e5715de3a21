/*
 * Feeds values into the pager's and the balance card's state objects and compares what they
 * report, with no window involved. Tests with a _data partner run once per row on a fresh object,
 * so rows share nothing. Order matters inside a test: the eye is toggled between two sets of
 * figures to show that hiding outlives new data. The gradient test measures the contrast itself
 * instead of relying on the shades the card reports.
 */
#include "core/theme/text_shade.h"
#include "core/widgets/hero_balance_card_state.h"
#include "core/widgets/pager_row_state.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

class TestCardAndPager : public QObject {
  Q_OBJECT

  static QList<CurrencyAmount> lines(std::initializer_list<std::pair<const char *, const char *>> l) {
    QList<CurrencyAmount> out;
    for (const auto &[c, a] : l) out << CurrencyAmount{c, a};
    return out;
  }
  static QStringList amounts(const HeroBalanceCardState &s) {
    QStringList out;
    for (const auto &v : s.shownLines()) out << v.currency + " " + v.amount;
    return out;
  }

private Q_SLOTS:
  void pagerRule_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("pages");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("canPrevious");
    QTest::addColumn<bool>("canNext");
    QTest::newRow("one page") << 1 << 1.0 << false << "Page 1 of 1" << false << false;
    QTest::newRow("no pages") << 1 << 0.0 << false << "Page 1 of 1" << false << false;
    QTest::newRow("negative") << 1 << -3.0 << false << "Page 1 of 1" << false << false;
    // NaN fails every ordered comparison and has no defined conversion to int, so it has to be
    // caught separately to end up as one page.
    QTest::newRow("not a number") << 1 << std::numeric_limits<double>::quiet_NaN() << false << "Page 1 of 1" << false << false;
    QTest::newRow("1.9 is one page") << 1 << 1.9 << false << "Page 1 of 1" << false << false;
    // The fraction is cut, not rounded: 2.9 gives 2 pages, so page 1 has a next one but no third
    // page is announced.
    QTest::newRow("2.9 counts as 2") << 1 << 2.9 << true << "Page 1 of 2" << false << true;
    QTest::newRow("first of three") << 1 << 3.0 << true << "Page 1 of 3" << false << true;
    QTest::newRow("middle") << 2 << 3.0 << true << "Page 2 of 3" << true << true;
    QTest::newRow("last") << 3 << 3.0 << true << "Page 3 of 3" << true << false;
    // The page is not clamped to the count: 5 stays 5, next is off because no page follows, and
    // previous stays on as the way back.
    QTest::newRow("beyond a shrunken count") << 5 << 3.0 << true << "Page 5 of 3" << true << false;
    // 1e300 does not fit an int and converting it unchecked is undefined, so the count stops at
    // the largest int.
    QTest::newRow("huge") << 1 << 1e300 << true << "Page 1 of 2147483647" << false << true;
  }
  void pagerRule() {
    QFETCH(int, page);
    QFETCH(double, pages);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(bool, canPrevious);
    QFETCH(bool, canNext);
    PagerRowState s;
    s.setPages(pages);
    s.setPage(page);
    QCOMPARE(s.shown(), shown);
    QCOMPARE(s.text(), text);
    QCOMPARE(s.canPrevious(), canPrevious);
    QCOMPARE(s.canNext(), canNext);
  }

  void eyeMasksEveryLineAndSurvivesARefresh() {
    HeroBalanceCardState card;
    card.setHideable(true);
    card.setLines(lines({{"SSP", "12,500"}, {"USD", "40.5"}}));
    QCOMPARE(amounts(card), QStringList({"SSP 12,500", "USD 40.5"}));
    card.toggleHidden();
    // The mask is six dots whatever the amount, so its length gives nothing away, while the
    // currency stays readable.
    QCOMPARE(amounts(card), QStringList({"SSP ••••••", "USD ••••••"}));
    // the dashboard's silent reload brings new figures: still masked
    card.setLines(lines({{"SSP", "13,000"}, {"USD", "41"}, {"EUR", "7"}}));
    QCOMPARE(amounts(card), QStringList({"SSP ••••••", "USD ••••••", "EUR ••••••"}));
    card.toggleHidden();
    // The figures set while masked come out here: hiding changes what is shown, not what is
    // stored.
    QCOMPARE(amounts(card), QStringList({"SSP 13,000", "USD 41", "EUR 7"}));
    // equal figures again change nothing, so the card's rows are not rebuilt
    QSignalSpy changes(&card, &HeroBalanceCardState::valuesChanged);
    card.setLines(lines({{"SSP", "13,000"}, {"USD", "41"}, {"EUR", "7"}}));
    QCOMPARE(changes.count(), 0);
    card.setLines(lines({{"SSP", "13,000"}, {"USD", "42"}, {"EUR", "7"}}));
    QCOMPARE(changes.count(), 1);
  }

  void singleAmount_data() {
    QTest::addColumn<bool>("hideable");
    QTest::addColumn<bool>("toggled");
    QTest::addColumn<QString>("shown");
    QTest::newRow("visible") << true << false << "SSP 5,000";
    QTest::newRow("hidden") << true << true << "••••••";
    QTest::newRow("no eye never masks") << false << true << "SSP 5,000";
  }
  void singleAmount() {
    QFETCH(bool, hideable);
    QFETCH(bool, toggled);
    QFETCH(QString, shown);
    HeroBalanceCardState card;
    card.setHideable(hideable);
    // An amount is in place before the toggle, so the second setAmount shows whether new data
    // lifts the mask.
    card.setAmount("SSP 1");
    if (toggled) card.toggleHidden();
    card.setAmount("SSP 5,000");
    QCOMPARE(card.shownAmount(), shown);
    QVERIFY(!card.usesLines());
  }

  void linesWinOverTheAmount() {
    HeroBalanceCardState card;
    card.setAmount("SSP 9");
    card.setLines(lines({{"USD", "3"}}));
    QVERIFY(card.usesLines());
    QCOMPARE(amounts(card), QStringList({"USD 3"}));
  }

  // White small text reads (4.5:1) wherever the card puts it: straight on the gradient where it is
  // dark enough, else on a shade; the chips and buttons keep the translucent white only where
  // white reads on it over every colour of the gradient.
  void smallTextReads_data() {
    QTest::addColumn<QVariantList>("colours");
    QTest::addColumn<bool>("shadedText");
    QTest::addColumn<bool>("whiteFills");
    // By the WCAG formula white has about 6.3:1 on the first colour and 4.7:1 halfway, so the text
    // needs no shade. On the last colour it has only about 3.5:1, and a white fill would lighten
    // that further, so white fills are off.
    QTest::newRow("the platform's blue") << QVariantList{QString("#0058D0"), QString("#4D8ADE")} << false << false;
    // White passes on the first green with about 5:1 but drops to about 3.8:1 halfway, which is
    // why the text needs a shade here.
    QTest::newRow("the shop's green") << QVariantList{QString("#1D8131"), QString("#26AC41")} << true << false;
    QTest::newRow("a dark blue") << QVariantList{QString("#0058D0"), QString("#003A8C")} << false << true;
  }
  void smallTextReads() {
    QFETCH(QVariantList, colours);
    QFETCH(bool, shadedText);
    QFETCH(bool, whiteFills);
    HeroBalanceCardState card;
    card.setGradient(colours);
    QCOMPARE(card.textShade() > 0, shadedText);
    QCOMPARE(card.whiteFills(), whiteFills);
    const auto under = [](const QColor &top, double a, const QColor &below) {
      QColor t = top;
      t.setAlphaF(float(a));
      return textshade::over(t, below);
    };
    const QColor first = colours.first().value<QColor>(), last = colours.last().value<QColor>();
    const QColor middle =
        QColor::fromRgbF((first.redF() + last.redF()) / 2, (first.greenF() + last.greenF()) / 2, (first.blueF() + last.blueF()) / 2);
    // Text is measured at the start and the middle of the gradient, fills below at both ends. That
    // is why a light last colour can rule out white fills without forcing a shade under the text.
    for (const QColor &c : {first, middle}) QVERIFY(textshade::contrast(Qt::white, under(Qt::black, card.textShade(), c)) >= 4.5);
    for (const QColor &c : {first, last}) {
      // Fills are either white at 0.16 opacity or black at the card's own fillShade. The 0.16 is
      // repeated here by hand, so it has to follow the opacity the card really draws with.
      const QColor fill = whiteFills ? under(Qt::white, 0.16, c) : under(Qt::black, card.fillShade(), c);
      QVERIFY2(textshade::contrast(Qt::white, fill) >= 4.5, qPrintable(c.name()));
    }
  }

  void gradientStops_data() {
    QTest::addColumn<QVariantList>("colours");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("two") << QVariantList{QColor("#0058D0"), QString("#003a8c")} << QStringList({"0:#0058d0", "1:#003a8c"});
    QTest::newRow("one is stretched") << QVariantList{QString("#22c55e")} << QStringList({"0:#22c55e", "1:#22c55e"});
    QTest::newRow("none gives the brand") << QVariantList{} << QStringList({"0:#0058d0", "1:#0058d0"});
    // The unreadable entry is dropped before positions are spread: three colours remain, at 0, 0.5
    // and 1. Counting all four would put the stops a third apart.
    QTest::newRow("unreadable skipped") << QVariantList{QString("nonsense"), QString("#ef4444"), QString("#f59e0b"), QString("#9e9e9e")}
                                        << QStringList({"0:#ef4444", "0.5:#f59e0b", "1:#9e9e9e"});
  }
  void gradientStops() {
    QFETCH(QVariantList, colours);
    QFETCH(QStringList, stops);
    HeroBalanceCardState card;
    card.setGradient(colours);
    QStringList got;
    for (const auto &v : card.gradientStops())
      got << QString::number(v.toMap().value("position").toDouble()) + ":" + v.toMap().value("color").value<QColor>().name();
    QCOMPARE(got, stops);
  }
};

QTEST_GUILESS_MAIN(TestCardAndPager)
#include "tst_card_and_pager.moc"
