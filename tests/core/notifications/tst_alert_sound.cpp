/*
 * Checks that the bundled arrival sound opens and starts like MP3 data, and that a sound whose
 * source is missing leaves a log message when played.
 */
#include "core/notifications/alert_sound.h"
#include "log_capture.h"

#include <QFile>
#include <QtTest>

class TestAlertSound : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void chimeIsBundledAsMp3() {
    QFile f(QStringLiteral(":") + PluginAlertSound::arrivalAlert().path());
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray head = f.read(2);
    QVERIFY(f.size() > 1000);
    // an MPEG audio frame sync: eleven set bits
    QCOMPARE(quint8(head[0]), quint8(0xFF));
    // The mask keeps the top three bits, completing the eleven: 0xFB & 0xE0 gives 0xE0, while 0x1B
    // gives 0.
    QCOMPARE(quint8(head[1]) & 0xE0, 0xE0);
  }

  void aSoundThatCannotPlayIsLogged() {
    LogCapture log;
    PluginAlertSound sound(QUrl(QStringLiteral("qrc:/Kelda/assets/sounds/no_such_sound.mp3")));
    sound.play();
    sound.play();
    QTRY_VERIFY(log.countStartingWith(QStringLiteral("Failed to play arrival sound: ")) >= 1);
  }
};

QTEST_MAIN(TestAlertSound)
#include "tst_alert_sound.moc"
