// Every text colour the theme hands out reads on the surfaces it is drawn on, in both looks: the
// text colours on the page and on cards, a tone's text shade (Theme.ink) also on the tone's own
// tints of 10 to 25 %, white on a filled button (Theme.solid). And no text of the views takes a
// tone, a hex colour or a colour handed in without its text shade.
#include "contrast.h"
#include "core/di/qml_container.h"
#include "core/theme/material_palette.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/tx_status_colors.h"
#include "shell/shell_rules.h"
#include "test_container.h"
#include "test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include "app/qml_module.h"

namespace {

struct ThemeUnderTest {
  TestContainer t;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> holder;
  QObject *theme = nullptr;

  explicit ThemeUnderTest(bool dark) {
    run(t.container.read(themeModeProvider).setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &t.container);
    QQmlComponent c(engine.get());
    // the shades as a view's binding takes them
    c.setData("import QtQuick\nimport Kelda.Core\nQtObject { readonly property QtObject theme: Theme; property color tone; "
              "readonly property color ink: Theme.ink(tone); readonly property color solid: Theme.solid(tone); "
              "readonly property color inkOnBrand: Theme.inkOn(tone, Theme.brand) }",
              QUrl());
    holder.reset(c.create());
    if (!holder) qWarning().noquote() << c.errorString();
    theme = holder ? holder->property("theme").value<QObject *>() : nullptr;
  }
  QColor colour(const char *name) const { return theme->property(name).value<QColor>(); }
  QColor call(const char *function, const QColor &tone) const {
    holder->setProperty("tone", tone);
    return holder->property(function).value<QColor>();
  }
};

QColor tint(const QColor &tone, double a, const QColor &below) { return contrast::over(tone, a, below); }

// Every QML source of the client: its path from the project's root and its text.
QList<std::pair<QString, QString>> qmlSources() {
  QList<std::pair<QString, QString>> out;
  QDirIterator files(sourcePath(QStringLiteral("src")), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    out.append({QDir(sourcePath({})).relativeFilePath(path), QString::fromUtf8(f.readAll())});
  }
  return out;
}

// Every tone a view draws text in: the theme's own, the status colours, the role pills, the
// Material chips, and the figures of the branch table.
QList<std::pair<QString, QColor>> tonesOf(const ThemeUnderTest &theme) {
  QList<std::pair<QString, QColor>> out;
  for (const char *name :
       {"amber", "green", "red", "grey", "verifiedBlue", "bannerGreen", "brand", "primary", "error", "success", "warning", "indigo"})
    out.append({QString::fromLatin1(name), theme.colour(name)});
  for (const char *status : {"PENDING", "SENT", "RECEIVED", "CANCELLED", "OTHER"})
    out.append({QStringLiteral("status ") + QLatin1String(status), TxStatusColors::colorOf(QString::fromLatin1(status))});
  for (AppRole role : {AppRole::superAdmin, AppRole::admin, AppRole::manager, AppRole::agent, AppRole::company})
    out.append({QStringLiteral("role ") + shell::rolePill(role).text, shell::rolePill(role).colour});
  for (const QColor &c : {material::red(), material::purple(), material::indigo(), material::blue(), material::cyan(), material::teal(),
                          material::green(), material::amber(), material::orange(), material::blueGrey()})
    out.append({QStringLiteral("material ") + c.name(), c});
  for (const char *hex : {"#16A34A", "#2563EB", "#D97706", "#059669", "#26AC41"})
    out.append({QString::fromLatin1(hex), QColor(QString::fromLatin1(hex))});
  return out;
}

}  // namespace

class TestTextContrast : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyTextColourReads_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void everyTextColourReads() {
    QFETCH(bool, dark);
    ThemeUnderTest theme(dark);
    QVERIFY(theme.theme);
    QCOMPARE(theme.theme->property("dark").toBool(), dark);
    // the look's own colours, not a step of the change into it
    QTRY_COMPARE(theme.colour("card").name(), QString::fromLatin1(dark ? "#1e293b" : "#ffffff"));
    QTRY_COMPARE(theme.colour("pageBackground").name(), QString::fromLatin1(dark ? "#0f172a" : "#f8fafc"));
    QStringList low;
    const auto check = [&low](const QString &what, const QColor &ink, const QColor &under, double minimum) {
      const double r = contrast::ratio(ink, under);
      if (r < minimum) low << QStringLiteral("%1: %2 on %3 reads %4").arg(what, ink.name(), under.name()).arg(r, 0, 'f', 2);
    };
    const QColor page = theme.colour("pageBackground"), card = theme.colour("card");
    // the theme's own text colours where they are drawn
    for (const char *ink : {"text", "textSecondary", "textSubtle", "placeholder", "error", "success", "warning", "indigo", "primary"})
      for (const QColor &under : {page, card}) check(QString::fromLatin1(ink), theme.colour(ink), under, 4.5);
    for (const char *ink : {"textSubtle", "placeholder"})
      for (const char *under : {"fieldFill", "surfaceContainerHighest"})
        check(QString::fromLatin1(ink), theme.colour(ink), theme.colour(under), 4.5);
    // a hint reads as a hint: typed text stands out at least 1.8 times as strongly where fields are
    for (const char *under : {"pageBackground", "card", "fieldFill"}) {
      const double hint = contrast::ratio(theme.colour("placeholder"), theme.colour(under));
      const double typed = contrast::ratio(theme.colour("text"), theme.colour(under));
      if (hint * 1.8 > typed)
        low << QStringLiteral("placeholder on %1 reads %2 against typed text's %3")
                   .arg(QLatin1String(under))
                   .arg(hint, 0, 'f', 2)
                   .arg(typed, 0, 'f', 2);
    }
    check(QStringLiteral("the form error box"), theme.colour("error"), theme.colour("errorPanel"), 4.5);
    // secondary text in a box tinted with a tone, of up to 15 %
    for (const char *tone : {"primary", "brand", "green", "amber", "red", "indigo", "success", "warning", "error"})
      for (const QColor &under : {page, card})
        for (const double a : {0.05, 0.08, 0.10, 0.12, 0.15})
          check(QStringLiteral("textSecondary on a tint of ") + QLatin1String(tone), theme.colour("textSecondary"),
                tint(theme.colour(tone), a, under), 4.5);
    check(QStringLiteral("brandText"), theme.colour("brandText"), theme.colour("brand"), 4.5);
    check(QStringLiteral("primaryText"), theme.colour("primaryText"), theme.colour("primary"), 4.5);
    check(QStringLiteral("topBarText"), theme.colour("topBarText"), theme.colour("topBar"), 4.5);
    check(QStringLiteral("snackBarText"), theme.colour("snackBarText"), theme.colour("snackBar"), 4.5);
    // a tone's text shade, and white on its filled shade
    for (const auto &[name, tone] : tonesOf(theme)) {
      const QColor ink = theme.call("ink", tone);
      for (const QColor &under : {page, card}) {
        check(name, ink, under, 4.5);
        for (const double a : {0.10, 0.12, 0.15, 0.20, 0.25}) check(name + QStringLiteral(" on its tint"), ink, tint(tone, a, under), 4.5);
      }
      check(QStringLiteral("white on ") + name, Qt::white, theme.call("solid", tone), 4.5);
      check(name + QStringLiteral(" on the brand"), theme.call("inkOnBrand", tone), theme.colour("brand"), 4.5);
    }
    // large figures on a red tile
    check(QStringLiteral("negativeOnTile"), theme.colour("negativeOnTile"), theme.call("solid", theme.colour("red")), 3.0);
    QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1Char('\n'))));
  }

  // The colour of every text item (Label, Text, a field, a table cell) in the views: a tone, a hex
  // colour, "white", "black", Qt.rgba(…) or a colour handed in (…tone, …tint, …Color) is drawn
  // through Theme.ink (or is Theme.brandText on a Theme.solid fill), so the check above covers it.
  // An icon drawn as a text glyph says so ("// an icon"), a shadow too ("// a shadow"); a text on a
  // gradient, a picture or a shade of its own says what it reads on ("// reads on …"), and its page
  // is measured on screen (tst_page_contrast).
  void noTextTakesARawTone() {
    static const QSet<QString> textTypes = {QStringLiteral("Label"),    QStringLiteral("Text"),     QStringLiteral("TextField"),
                                            QStringLiteral("TextArea"), QStringLiteral("TextEdit"), QStringLiteral("TextInput"),
                                            QStringLiteral("CellText")};
    static const QRegularExpression raw(QStringLiteral(
        R"x(Theme\.(amber|green|red|grey|verifiedBlue|bannerGreen|brand)\b|"#[0-9A-Fa-f]{6,8}"|"(?:white|black)"|Qt\.(?:rgba|hsla|hsva|white|black)\b|)x"
        R"(\b\w+\.(?:\w+\.)*(?:tone|tint|accent|\w*[cC]olou?r)\b(?!\s*[=!]==)(?<![tT]extColor))"));
    static const QRegularExpression owner(QStringLiteral(R"((?:^|[\s:;{])([A-Z][\w.]*)\s*$)"));
    static const QRegularExpression colourKey(QStringLiteral(R"(^color\s*:\s*)"));
    QStringList found;
    for (const auto &[path, source] : qmlSources()) {
      QSet<int> icons;
      const QStringList lines = source.split(QLatin1Char('\n'));
      // an icon drawn as a glyph, a shadow under a text, or a text on a picture or gradient the
      // page test measures on screen
      for (int n = 0; n < lines.size(); ++n)
        if (lines[n].contains(QLatin1String("// an icon")) || lines[n].contains(QLatin1String("// a shadow")) ||
            lines[n].contains(QLatin1String("// reads on ")))
          icons.insert(n + 1);
      QStringList types;
      int line = 1;
      for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) ++line;
        if (c == QLatin1Char('/') && i + 1 < source.size() && source[i + 1] == QLatin1Char('/')) {
          while (i + 1 < source.size() && source[i + 1] != QLatin1Char('\n')) ++i;
          continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
          for (++i; i < source.size() && source[i] != c; ++i)
            if (source[i] == QLatin1Char('\\')) ++i;
          continue;
        }
        if (c == QLatin1Char('{')) {
          const auto m = owner.match(source.mid(std::max<qsizetype>(0, i - 80), std::min<qsizetype>(i, 80)));
          types << (m.hasMatch() ? m.captured(1).section(QLatin1Char('.'), -1) : QStringLiteral("{js}"));
        } else if (c == QLatin1Char('}')) {
          if (!types.isEmpty()) types.removeLast();
        } else if (!types.isEmpty() && textTypes.contains(types.last()) &&
                   (i == 0 || !(source[i - 1].isLetterOrNumber() || source[i - 1] == QLatin1Char('.')))) {
          const auto key = colourKey.match(source.mid(i, 40));
          if (!key.hasMatch()) continue;
          qsizetype end = i + key.capturedLength();
          while (end < source.size() && source[end] != QLatin1Char('\n') && source[end] != QLatin1Char(';') &&
                 source[end] != QLatin1Char('}'))
            ++end;
          QString expression = source.mid(i + key.capturedLength(), end - i - key.capturedLength());
          // what goes through the theme's shades is covered above
          static const QRegularExpression shaded(
              QStringLiteral(R"(Theme\.(ink|inkOn|solid|alpha|dimmed)\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\))"));
          expression.replace(shaded, QStringLiteral("X"));
          if (raw.match(expression).hasMatch() && !icons.contains(line))
            found << QStringLiteral("%1:%2: %3 color: %4").arg(path).arg(line).arg(types.last(), expression.trimmed());
        }
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }

  // Qt's own fields draw a hint in the style's colour, about 2.6:1: a field of Qt's that shows a
  // hint takes the theme's placeholder colour, checked above.
  void everyHintTakesThePlaceholderColour() {
    static const QRegularExpression field(QStringLiteral(R"((?<![\w.])(TextField|TextArea)\s*\{)"));
    QStringList found;
    for (const auto &[path, source] : qmlSources()) {
      for (auto it = field.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        qsizetype i = m.capturedEnd();
        for (int depth = 1; depth > 0 && i < source.size(); ++i) {
          const QChar c = source[i];
          if (c == QLatin1Char('/') && i + 1 < source.size() && source[i + 1] == QLatin1Char('/')) {
            while (i + 1 < source.size() && source[i + 1] != QLatin1Char('\n')) ++i;
          } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < source.size() && source[i] != c; ++i)
              if (source[i] == QLatin1Char('\\')) ++i;
          } else if (c == QLatin1Char('{')) {
            ++depth;
          } else if (c == QLatin1Char('}')) {
            --depth;
          }
        }
        const QStringView body = QStringView(source).mid(m.capturedEnd(), i - m.capturedEnd());
        if (body.contains(QLatin1String("placeholderText:")) && !body.contains(QLatin1String("placeholderTextColor")))
          found << QStringLiteral("%1:%2: %3 with a hint in the style's colour")
                       .arg(path)
                       .arg(source.left(m.capturedStart()).count(QLatin1Char('\n')) + 1)
                       .arg(m.captured(1));
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TestTextContrast)
#include "tst_text_contrast.moc"
