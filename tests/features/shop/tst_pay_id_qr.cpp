/*
 * Draws the Pay ID card and runs its three actions, save, share and print, against a gallery, a
 * share sheet and a printer that live in memory. The page fixture puts these into the container
 * before it connects the state, so the actions reach them in place of the platform's own. The
 * checks read the code back out of the pictures, so they cover what a scanner would get and not
 * just that something was drawn. The actions run asynchronously: a test waits until the action's
 * flag falls or its message appears, and then looks at what was kept.
 */
#include "core/platform/code_reader.h"
#include "core/platform/image_gallery.h"
#include "core/platform/share_sheet.h"
#include "core/screen/snack_bar_service.h"
#include "fake_receipt_printer.h"
#include "features/shop/pay_id_qr_screen_state.h"
#include "signed_in.h"

#include <qcoro/qcorotimer.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

// The Pay ID card as saved and shared (its size, its code, its names), and the page's three
// actions with their messages.
namespace {

struct KeptPicture {
  QByteArray png;
  QString name;
};

class MemoryGallery : public ImageGallery {
public:
  QList<KeptPicture> saved;
  bool refuse = false;
  // The picture and the name are taken by value, so the coroutine has its own copies when it goes
  // on after the pause. The 20 ms pause lets the test see saving() as true and press a second
  // time. An exception thrown here reaches whoever awaits the task.
  QCoro::Task<> savePng(QByteArray png, QString name) override {
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    if (refuse) throw std::runtime_error("disk full");
    saved.append({png, name});
    co_return;
  }
};

class MemoryShareSheet : public ShareSheet {
public:
  QList<SharedFile> files;
  QStringList texts;
  // Finishes without a pause. File and text are appended together, so entries with the same index
  // belong to one share.
  QCoro::Task<> share(QObject *, SharedFile file, QString text) override {
    files.append(file);
    texts.append(text);
    co_return;
  }
};

struct QrPage {
  explicit QrPage(FakeBackend &backend, bool printerSaved = true)
      : session(backend, userJson("COMPANY")), printer(session.t, printerSaved) {
    // The container takes over ownership of both objects, so their plain pointers are kept before
    // the move. They stay valid as long as the container keeps the overrides.
    auto g = std::make_unique<MemoryGallery>();
    gallery = g.get();
    session.t.container.override(imageGalleryProvider, std::unique_ptr<ImageGallery>(std::move(g)));
    auto s = std::make_unique<MemoryShareSheet>();
    sheet = s.get();
    session.t.container.override(shareSheetProvider, std::unique_ptr<ShareSheet>(std::move(s)));
    state.setContainer(&session.t.container);
    state.setPayId("1234567");
    state.setShopName("Corner Shop");
  }
  QString snack() { return session.t.container.read(snackBarProvider).text(); }

  // The order matters: the printer is built from the session, so the session has to come first.
  // The state is destroyed first, while the container it uses still exists.
  SignedIn session;
  FakeReceiptPrinter printer;
  MemoryGallery *gallery = nullptr;
  MemoryShareSheet *sheet = nullptr;
  PayIdQrScreenState state;
};

// Decodes the PNG bytes first, so damaged or wrongly encoded picture data gives no code and fails
// the test.
QStringList codesInPng(const QByteArray &png) { return readCodes(QImage::fromData(png, "PNG")); }

}  // namespace

class TestPayIdQr : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void theCardCarriesTheRawPayId() {
    // The code holds the digits without the grouping blank that the page shows, so a scan gives
    // "1234567" and not "123 4567".
    const QImage card = PayIdQrScreenState::cardImage("1234567");
    QCOMPARE(card.size(), QSize(280, 280));
    QCOMPARE(readCodes(card), QStringList{"1234567"});
    // white within the card's padding and the code's own margin, transparent outside the rounded corner
    QCOMPARE(card.pixelColor(25, 140), QColor(Qt::white));
    QCOMPARE(card.pixelColor(0, 0).alpha(), 0);
    // modules have hard edges: no grey in the code
    for (int x = 30; x < 250; ++x) {
      const QColor c = card.pixelColor(x, 31);
      QVERIFY2(c == Qt::black || c == Qt::white, qPrintable(c.name()));
    }
    // Without a Pay ID there is no card: the picture is null and the PNG has no value, which is
    // how sharing comes to fail in failuresSayOneThing().
    QVERIFY(PayIdQrScreenState::cardImage("").isNull());
    QVERIFY(!PayIdQrScreenState::capturePng("").has_value());
  }

  void namesAndTexts() {
    QCOMPARE(PayIdQrScreenState::fileStem("1234567"), QStringLiteral("Zarvo-PayID-1234567"));
    // a Pay ID from the server never leaves the pictures folder
    QCOMPARE(PayIdQrScreenState::fileStem("../12 34/567"), QStringLiteral("Zarvo-PayID-1234567"));
    QCOMPARE(PayIdQrScreenState::shareText("Corner Shop", "1234567"), QStringLiteral("Corner Shop — Pay ID 123 4567"));
    // Seven digits are grouped as three and four. Another length, here five digits, is left as it
    // is.
    QCOMPARE(PayIdQrScreenState::shareText("Corner Shop", "12345"), QStringLiteral("Corner Shop — Pay ID 12345"));

    QTemporaryDir dir;
    QCOMPARE(PicturesFolderGallery::freePath(dir.path(), "Zarvo-PayID-1"), dir.filePath("Zarvo-PayID-1.png"));
    // Opening the file for writing creates it, and an empty file is enough to take the name. The
    // next free name then gets " (2)" before the extension, so an earlier picture is not
    // overwritten.
    QFile taken(dir.filePath("Zarvo-PayID-1.png"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    QCOMPARE(PicturesFolderGallery::freePath(dir.path(), "Zarvo-PayID-1"), dir.filePath("Zarvo-PayID-1 (2).png"));
  }

  void saveAndShare() {
    FakeBackend backend;
    QrPage p(backend);
    QVERIFY(p.session.ready());
    QCOMPARE(p.state.payIdText(), QStringLiteral("123 4567"));

    p.state.save();
    // The flag is up as soon as save() returns. The second call falls into the gallery's 20 ms
    // pause and is dropped, so one picture is kept.
    QVERIFY(p.state.saving());
    p.state.save();  // once while it runs
    QTRY_VERIFY(!p.state.saving());
    QCOMPARE(p.gallery->saved.size(), 1);
    QCOMPARE(p.gallery->saved[0].name, QStringLiteral("Zarvo-PayID-1234567"));
    QCOMPARE(codesInPng(p.gallery->saved[0].png), QStringList{"1234567"});
    QCOMPARE(p.snack(), QStringLiteral("Saved to Photos"));

    p.state.share();
    QTRY_VERIFY(!p.state.sharing());
    QCOMPARE(p.sheet->files.size(), 1);
    // The shared file's name includes ".png", whereas the gallery above was given the name without
    // it.
    QCOMPARE(p.sheet->files[0].name, QStringLiteral("Zarvo-PayID-1234567.png"));
    QCOMPARE(p.sheet->files[0].mimeType, QStringLiteral("image/png"));
    QCOMPARE(codesInPng(p.sheet->files[0].bytes), QStringList{"1234567"});
    QCOMPARE(p.sheet->texts, QStringList{"Corner Shop — Pay ID 123 4567"});
  }

  void failuresSayOneThing() {
    FakeBackend backend;
    QrPage p(backend);
    QVERIFY(p.session.ready());
    auto &bar = p.session.t.container.read(snackBarProvider);
    p.gallery->refuse = true;
    p.state.save();
    QTRY_COMPARE(bar.text(), QStringLiteral("Could not save QR code"));
    // Clears the first message, so that the next comparison waits for the one from sharing.
    bar.dismiss();
    // nothing to draw: neither saved nor shared
    p.state.setPayId("");
    p.state.share();
    QTRY_COMPARE(bar.text(), QStringLiteral("Could not share QR code"));
    QVERIFY(p.sheet->files.isEmpty());
  }

  void printing() {
    FakeBackend backend;
    QrPage p(backend);
    QVERIFY(p.session.ready());
    QObject page;
    p.state.print(&page);
    QTRY_VERIFY(!p.state.printing());
    // A successful print says nothing: the page count is the proof that it happened, since the
    // empty message alone would also fit a print that was never started.
    QCOMPARE(p.printer.printed(), 1);
    QCOMPARE(p.snack(), QString());

    // a failed print: the service's text
    p.printer.transport->failingWrites.insert("Receipt80");
    p.state.print(&page);
    QTRY_VERIFY(!p.state.printing());
    QCOMPARE(p.snack(), QStringLiteral("Print failed: The printer \"Receipt80\" is not there."));
  }

  void aDismissedPrinterChoiceSaysNothing() {
    FakeBackend backend;
    // With no saved printer, print() has to ask for one. The count of opened sheets shows that the
    // choice was offered, so the silence is that of a dismissed sheet and not of a print that
    // returned early.
    QrPage p(backend, false);
    QVERIFY(p.session.ready());
    QObject page;
    p.state.print(&page);
    QTRY_VERIFY(!p.state.printing());
    QCOMPARE(p.printer.sheetsOpened, 1);
    QCOMPARE(p.snack(), QString());
  }
};

QTEST_MAIN(TestPayIdQr)
#include "tst_pay_id_qr.moc"
