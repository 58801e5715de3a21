/*
 * Drives the state objects behind the settings page, without drawing them, against a fake backend,
 * a scripted image picker and a fake key-value store. A test prepares the backend's answers and
 * the stored values, signs a user in, then makes a state object and attaches it before calling it.
 * The outcome is read from the state's properties, the snack bar, the recorded requests and the
 * store. Uploads, store reads and printer choices end later on the event loop, so their results
 * are awaited, while a check that nothing happened comes after a short fixed wait.
 */
#include "../auth/auth_screens_fixture.h"
#include "core/theme/theme_mode_notifier.h"
#include "fake_receipt_printer.h"
#include "features/settings/receipt_printer_entry_state.h"
#include "features/settings/security_section_state.h"
#include "features/settings/settings_screen_state.h"

#include <QTemporaryDir>

using Json = nlohmann::ordered_json;

namespace {

// Both logos are set at once, so a test can tell which one a role is shown. The id "o1" is the one
// that returns in the upload path /organizations/o1/logo.
Json userOf(const char *role) {
  Json u = testUser(role);
  u["organizationId"] = "o1";
  u["organizationLogo"] = "org-old.png";
  u["merchantLogo"] = "shop-old.png";
  return u;
}

// The file name has a space in it, and uploadThenReload expects that name back unchanged in the
// uploaded part. The path is returned even when the file could not be written. The directory
// belongs to the caller and must outlive the upload.
QString pngFile(QTemporaryDir &dir) {
  const QString file = dir.filePath("new logo.png");
  QFile f(file);
  if (f.open(QIODevice::WriteOnly)) f.write("\x89PNG-bytes");
  return file;
}

}  // namespace

class TestSettingsScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What each role sees on its page.
  void entriesByRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("entries");  // of password, pin, printer; "account" when the section shows
    QTest::addColumn<bool>("canChangeLogo");
    QTest::addColumn<QString>("logo");
    QTest::newRow("superAdmin") << "SUPER_ADMIN"
                                << "Super Admin"
                                << "account password printer" << false << "org-old.png";
    QTest::newRow("admin") << "ADMIN"
                           << "Admin"
                           << "account password printer" << true << "org-old.png";
    QTest::newRow("manager") << "MANAGER"
                             << "Manager"
                             << "account pin printer" << false << "org-old.png";
    QTest::newRow("merchant reads as manager") << "MERCHANT"
                                               << "Manager"
                                               << "account pin printer" << false << "org-old.png";
    QTest::newRow("agent") << "AGENT"
                           << "Agent"
                           << "account pin printer" << false << "org-old.png";
    // The one row with both a password and a PIN entry, and the one whose logo comes from
    // merchantLogo.
    QTest::newRow("company") << "COMPANY"
                             << "Personal / Business"
                             << "account password pin printer" << true << "shop-old.png";
  }
  void entriesByRole() {
    QFETCH(QString, role);
    QFETCH(QString, chip);
    QFETCH(QString, entries);
    QFETCH(bool, canChangeLogo);
    QFETCH(QString, logo);
    AuthScreens a;
    a.signIn(userOf(role.toLatin1().constData()));
    auto s = a.make<SettingsScreenState>();
    s->attach();
    QVERIFY(s->hasUser());
    QCOMPARE(s->roleChip(), chip);
    // The words are added in a fixed order, whatever the page's own layout, so the table must list
    // them as account, password, pin, printer. For a manager, showChangePassword() is false and
    // the result is "account pin printer".
    QStringList shown;
    if (s->showAccount()) shown << "account";
    if (s->showChangePassword()) shown << "password";
    if (s->showTransactionPin()) shown << "pin";
    auto printer = a.make<ReceiptPrinterEntryState>();
    // The printer entry has a state object of its own, and its attach is a task. It is run to its
    // end here because shown() is read straight after.
    run(printer->attach());
    if (printer->shown()) shown << "printer";
    QCOMPARE(shown.join(' '), entries);
    QCOMPARE(s->canChangeLogo(), canChangeLogo);
    QCOMPARE(s->logo(), logo);
  }

  // The information rows under the profile's divider.
  void profileCard_data() {
    QTest::addColumn<QString>("user");  // beside id, email and role
    QTest::addColumn<QString>("rows");
    QTest::newRow("only the e-mail") << R"({"name":"deng"})"
                                     << "Email: ann@x.test";
    QTest::newRow("empty phone is left out") << R"({"name":"Ann","phone":""})"
                                             << "Email: ann@x.test";
    QTest::newRow("phone") << R"({"name":"Ann","phone":"+211 921"})"
                           << "Email: ann@x.test|Phone: +211 921";
    QTest::newRow("organization, then merchant, then branch")
        << R"({"name":"Ann","branchName":"Juba Main","merchantName":"Konyo","organizationName":"Nile Express"})"
        << "Email: ann@x.test|Organization: Nile Express · Konyo · Juba Main";
    // The empty organization stays in the list, unlike an empty phone, which drops its row. The
    // two spaces come from joining "Organization: ", an empty text and " · Wau".
    QTest::newRow("an empty name still counts") << R"({"name":"Ann","organizationName":"","branchName":"Wau"})"
                                                << "Email: ann@x.test|Organization:  · Wau";
  }
  void profileCard() {
    QFETCH(QString, user);
    QFETCH(QString, rows);
    Json j = {{"id", "u1"}, {"email", "ann@x.test"}, {"role", "AGENT"}};
    // The row's keys are laid over the base user, so a row names only what matters to it. The base
    // has no name, which is why each row brings one.
    j.update(Json::parse(user.toStdString()));
    const AppUser u = AppUser::fromJson(j);
    QStringList shown;
    // infoRowsOf works from a user alone, so this test needs no container, sign-in or attached
    // page.
    for (const ProfileLine &r : SettingsScreenState::infoRowsOf(u)) shown << r.label + ": " + r.value;
    QCOMPARE(shown.join('|'), rows);
  }

  // The upload goes where the role's logo lives, as the part "logo"; then the user is reloaded
  // and the card shows the new logo.
  void uploadThenReload_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("newLogo");
    QTest::newRow("admin: the organization's") << "ADMIN"
                                               << "/organizations/o1/logo"
                                               << "org-new.png";
    QTest::newRow("company: the shop's") << "COMPANY"
                                         << "/merchants/me/logo"
                                         << "shop-new.png";
  }
  void uploadThenReload() {
    QFETCH(QString, role);
    QFETCH(QString, path);
    QFETCH(QString, newLogo);
    QTemporaryDir dir;
    AuthScreens a;
    a.signIn(userOf(role.toLatin1().constData()));
    // Ties the two handlers together: /auth/me answers with the old logo until the PUT has been
    // served. The new logo can therefore reach the page only through a reload that follows the
    // upload.
    std::atomic<bool> uploaded = false;
    Json after = userOf(role.toLatin1().constData());
    after[role == "ADMIN" ? "organizationLogo" : "merchantLogo"] = newLogo.toStdString();
    const Json before = userOf(role.toLatin1().constData());
    a.backend.on("GET", "/auth/me", [&](const FakeBackend::Request &) { return FakeBackend::data(uploaded ? after : before); });
    a.backend.on("PUT", path.toStdString(), [&](const FakeBackend::Request &) {
      uploaded = true;
      // The answer names "/uploads/logos/org-new.png" while the page is expected to show
      // "org-new.png". The logo shown must therefore come from the reloaded user and not from this
      // answer.
      return FakeBackend::data({{"logoUrl", "/uploads/logos/" + newLogo.toStdString()}});
    });
    // Drops what signing in has sent, so the two requests counted below are the upload and its
    // reload.
    a.backend.clearRequests();
    a.picker->next = pngFile(dir);
    auto s = a.make<SettingsScreenState>();
    s->attach();
    // The spy starts after attach and before the pick, so it counts the changes made by this
    // upload alone.
    QSignalSpy uploading(s.get(), &SettingsScreenState::uploadingChanged);
    s->pickAndUpload();
    QTRY_COMPARE(a.snacks().text(), QStringLiteral("Logo updated"));
    QCOMPARE(s->logo(), newLogo);
    QVERIFY(!s->uploading());
    QCOMPARE(uploading.count(), 2);  // on while it ran, off at the end

    // the session's poller may ask for transfers meanwhile
    std::vector<FakeBackend::Request> requests;
    for (const auto &r : a.backend.requests())
      if (r.path == path.toStdString() || r.path == "/auth/me") requests.push_back(r);
    QCOMPARE(int(requests.size()), 2);
    // The order matters as much as the count: a reload sent before the PUT would bring back the
    // old logo.
    QCOMPARE(QString::fromStdString(requests[0].method + " " + requests[0].path), "PUT " + path);
    QCOMPARE(requests[0].parts.size(), size_t(1));
    const auto part = requests[0].parts.find("logo");
    QVERIFY(part != requests[0].parts.end());
    QCOMPARE(part->second.filename, std::string("new logo.png"));
    QCOMPARE(part->second.content, std::string("\x89PNG-bytes"));
    QCOMPARE(QString::fromStdString(requests[1].method + " " + requests[1].path), QStringLiteral("GET /auth/me"));
  }

  // Nothing is sent: the picker was dismissed, the administrator has no organization, or the
  // role has no logo to change (its avatar does nothing).
  void nothingToUpload_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("withOrganization");
    // How often the picker opens on the first tap. An administrator without an organization still
    // gets the picker once, but the chosen file goes nowhere; for the roles that cannot change a
    // logo it stays shut even though a file is ready.
    QTest::addColumn<int>("picks");
    QTest::newRow("picker cancelled") << "ADMIN" << false << true << 1;
    QTest::newRow("administrator without an organization") << "ADMIN" << true << false << 1;
    QTest::newRow("manager") << "MANAGER" << true << true << 0;
    QTest::newRow("agent") << "AGENT" << true << true << 0;
    QTest::newRow("platform administrator") << "SUPER_ADMIN" << true << true << 0;
  }
  void nothingToUpload() {
    QFETCH(QString, role);
    QFETCH(bool, picked);
    QFETCH(bool, withOrganization);
    QFETCH(int, picks);
    QTemporaryDir dir;
    AuthScreens a;
    Json user = userOf(role.toLatin1().constData());
    // Removed before signing in, because the page works from the session's user.
    if (!withOrganization) user.erase("organizationId");
    a.signIn(user);
    a.backend.clearRequests();
    if (picked) a.picker->next = pngFile(dir);
    auto s = a.make<SettingsScreenState>();
    s->attach();
    s->pickAndUpload();
    // There is no event to wait for when nothing is sent, so this gives a wrong request or message
    // time to show up before the checks below.
    QTest::qWait(50);
    QCOMPARE(a.picker->picks, picks);
    QVERIFY(a.requestsTo("/organizations/o1/logo").empty());
    QVERIFY(a.requestsTo("/merchants/me/logo").empty());
    QVERIFY(a.requestsTo("/auth/me").empty());
    QVERIFY(!s->uploading());
    QVERIFY(!a.snacks().showing());
    // For the other rows a second tap must open the picker again. The count would stay at 1 if the
    // first attempt had left the page marked as uploading.
    if (picks == 0) return;
    // the page takes the next tap
    s->pickAndUpload();
    QTRY_COMPARE(a.picker->picks, 2);
  }

  // The server's own words reach the snack bar, and the old logo stays because the session's user
  // is left as it was.
  void refusedUploadKeepsTheLogo() {
    QTemporaryDir dir;
    AuthScreens a;
    a.signIn(userOf("COMPANY"));
    a.backend.on("PUT", "/merchants/me/logo", refusal("The logo must be a PNG, JPEG, GIF or WebP image of at most 5 MB"));
    a.backend.clearRequests();
    a.picker->next = pngFile(dir);
    auto s = a.make<SettingsScreenState>();
    s->attach();
    s->pickAndUpload();
    QTRY_COMPARE(a.snacks().text(), QStringLiteral("The logo must be a PNG, JPEG, GIF or WebP image of at most 5 MB"));
    // Awaited apart from the message, since the flag may still be on at the moment the message
    // appears.
    QTRY_VERIFY(!s->uploading());
    // One request means that a refused upload is not tried again by itself.
    QCOMPARE(int(a.requestsTo("/merchants/me/logo").size()), 1);
    QVERIFY(a.requestsTo("/auth/me").empty());  // no reload
    QCOMPARE(s->logo(), QStringLiteral("shop-old.png"));
  }

  // A page closed during the upload shows nothing, but the user is still reloaded.
  void closedPageStillReloadsTheUser() {
    QTemporaryDir dir;
    AuthScreens a;
    a.signIn(userOf("ADMIN"));
    a.backend.on("PUT", "/organizations/o1/logo", FakeBackend::json(200, {{"success", true}, {"data", {{"logoUrl", "x"}}}}, 150));
    a.backend.clearRequests();
    a.picker->next = pngFile(dir);
    auto s = a.make<SettingsScreenState>();
    s->attach();
    s->pickAndUpload();
    // Makes sure the upload has begun, so that the page is closed in the middle of it and not
    // before it.
    QTRY_VERIFY(s->uploading());
    // Destroys the state object while its upload is still running. What follows, the reload
    // included, must not depend on that object being alive.
    s.reset();
    // Only the sending of the reload is checked here, not what the page would make of its answer.
    QTRY_COMPARE(int(a.requestsTo("/auth/me").size()), 1);
    QTest::qWait(50);
    QVERIFY(!a.snacks().showing());
  }

  // The chosen mode applies at once, is stored, and a new run over the same store reads it back.
  void themeModeKeptAcrossARestart_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kept");
    QTest::newRow("dark") << "dark"
                          << "dark";
    QTest::newRow("light") << "light"
                           << "light";
    QTest::newRow("system") << "system"
                            << "system";
    QTest::newRow("unknown text changes nothing") << "sepia"
                                                  << "dark";
  }
  void themeModeKeptAcrossARestart() {
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    AuthScreens a;
    // The store starts with "dark", so the "dark" row chooses the mode already in force, and
    // "sepia" has a known mode that it must leave alone.
    a.t->store->values.insert("kelda_theme_mode", "dark");
    a.signIn(userOf("AGENT"));
    auto s = a.make<SettingsScreenState>();
    s->attach();
    // The stored mode is awaited before the spy is made, so that loading it is not counted as a
    // change.
    QTRY_COMPARE(s->themeMode(), QStringLiteral("dark"));
    QSignalSpy changed(s.get(), &SettingsScreenState::themeModeChanged);
    s->chooseThemeMode(chosen);
    QCOMPARE(s->themeMode(), kept);
    // One change is expected just for a valid choice that differs from the starting mode. "light"
    // and "system" give 1; "dark" gives 0 because it is already set, and "sepia" gives 0 because
    // chosen and kept differ.
    QCOMPARE(changed.count(), chosen == kept && kept != "dark" ? 1 : 0);
    QTRY_COMPARE(a.t->store->values.value("kelda_theme_mode"), kept);

    TestContainer restart;
    // The values are copied before the new container's theme notifier is first read, because that
    // notifier takes its starting mode from this store.
    restart.store->values = a.t->store->values;
    ThemeModeNotifier &again = restart.container.read(themeModeProvider);
    QTRY_COMPARE(themeModeText(again.mode()), kept);
  }

  // The printing roles' entry: it shows the saved printer, keeps it when a new choice does not
  // connect (saying why), saves one that does, and forgets it so the next print asks again.
  void receiptPrinterEntry() {
    AuthScreens a;
    a.signIn(userOf("AGENT"));
    FakeReceiptPrinter printers(*a.t);
    // Saved before the entry is attached, since attach is what reads it.
    a.t->store->values.insert("kelda_saved_printer", R"({"name":"Office","type":"usb"})");
    auto entry = a.make<ReceiptPrinterEntryState>();
    run(entry->attach());
    QVERIFY(entry->hasPrinter());
    QCOMPARE(entry->subtitle(), QStringLiteral("Office"));
    QObject page;

    // First a printer that does not connect: the sheet is opened and answered, yet "Office" must
    // remain the saved printer.
    printers.sheetAnswer = ReceiptPrinter::listedUsb(QStringLiteral("Kitchen"), QString(), true);
    entry->choose(&page);
    // Waits for the attempt to end, because the message and the subtitle below are compared at
    // once.
    QTRY_VERIFY(!entry->busy());
    QCOMPARE(printers.sheetsOpened, 1);
    QCOMPARE(a.snacks().text(), QStringLiteral("Could not connect to Kitchen."));
    QCOMPARE(entry->subtitle(), QStringLiteral("Office"));

    printers.sheetAnswer = ReceiptPrinter::listedUsb(QStringLiteral("Receipt80"), QStringLiteral("usb://TM"), true);
    entry->choose(&page);
    QTRY_COMPARE(entry->subtitle(), QStringLiteral("Receipt80"));
    // The stored text is parsed back and compared as a whole printer, so a lost type or address
    // would show, not just a wrong name.
    QCOMPARE(ReceiptPrinter::fromSavedJson(a.t->store->values.value("kelda_saved_printer")), printers.sheetAnswer);

    entry->forget();
    QTRY_VERIFY(!entry->hasPrinter());
    QVERIFY(!entry->busy());
    // Once the printer is forgotten, the subtitle tells the user what will happen instead of going
    // blank.
    QCOMPARE(entry->subtitle(), QStringLiteral("None — you will be asked to choose at the next print"));
    QVERIFY(!a.t->store->values.contains("kelda_saved_printer"));
  }

  // No biometrics on the desktop: the section stays away and cannot switch the lock on.
  void biometricSwitchNeverShown() {
    AuthScreens a;
    a.signIn(userOf("AGENT"));
    // The flag is stored as if the lock had been switched on earlier, so enabled() staying false
    // shows that a stored flag is not enough without support.
    a.t->store->values.insert("kelda_biometric_enabled", "1");
    auto sec = a.make<SecuritySectionState>();
    sec->attach();
    QTest::qWait(20);
    QVERIFY(!sec->supported());
    QVERIFY(!sec->enabled());
    // Cleared so that the last lookup can tell whether toggle(true) wrote the flag itself.
    a.t->store->values.remove("kelda_biometric_enabled");
    sec->toggle(true);
    QTRY_COMPARE(a.snacks().text(), QStringLiteral("Could not verify — biometric unlock was not enabled"));
    // Leaves time for a late write after the message before the store is checked.
    QTest::qWait(20);
    QVERIFY(!a.t->store->values.contains("kelda_biometric_enabled"));
    QVERIFY(!sec->busy());
  }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
