/*
 * Checks how the chosen theme mode is loaded, changed and stored, and how the interface fades from
 * one theme to the other. A run starts dark, and the stored mode replaces that only once the
 * deferred load has been allowed to run. A change goes the other way: the new mode is published at
 * once, and the outcome of the write is reported through the returned result. Time is driven by
 * the tests, through a fake clock or by pumping frames, so nothing waits in real time.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/theme/animated_app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/theme_mode_notifier.h"
#include "engine/async/fake_clock.h"
#include "engine/testing/tester.h"
#include "platform/prefs/preferences.h"

using namespace hub::theme;
using platform::prefs::Preferences;

namespace {

// Returns a path at which no file exists yet, creating the directory if needed and deleting what
// an earlier run left. Calling it twice with the same name deletes the first file, so the restart
// test keeps the path instead of asking again.
std::string scratchFile(const std::string& name) {
  const char* tmp = g_getenv("QH_TEST_TMP");
  std::filesystem::path dir = std::string(tmp ? tmp : g_get_tmp_dir()) + "/theme_mode";
  std::filesystem::create_directories(dir);
  auto file = dir / name;
  std::filesystem::remove(file);
  return file.string();
}

// One application run: a provider container whose theme mode reads `prefs`.
struct AppRun {
  // Member order matters: the clock, its scope and prefs are set up before the container that uses
  // them and are destroyed after it.
  engine::FakeClock clock;
  engine::FakeClock::Scope scope{clock};
  Preferences& prefs;
  platform::ProviderContainer container;
  explicit AppRun(Preferences& p)
      : prefs(p), container({themeModeProvider.overrideWith([this] {
          // The explicit Preferences& return type keeps the inner lambda from returning a copy, so
          // writes reach the object the test inspects. Both lambdas capture this, so an AppRun
          // must stay where it was built.
          return std::make_unique<ThemeModeNotifier>([this]() -> Preferences& { return prefs; });
        })}) {}
  ThemeMode mode() { return container.read(themeModeProvider); }
  ThemeModeNotifier& notifier() { return container.notifier(themeModeProvider); }
  // Advancing by zero lets work that is already due run, here the load of the stored mode, without
  // moving time on.
  void settle() { clock.advance(engine::Millis(0)); }
};

}  // namespace

// Matching is case-sensitive, and an unknown name gives an empty result rather than a default.
// Choosing dark in that case is left to the caller.
TEST(ThemeMode, NamesRoundTripAndAnythingElseIsNothing) {
  for (ThemeMode m : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
    EXPECT_EQ(themeModeFromName(themeModeName(m)), m);
  EXPECT_FALSE(themeModeFromName("Dark"));
  EXPECT_FALSE(themeModeFromName(""));
}

// The last check makes sure that loading only reads: falling back to dark must not store dark as
// if the user had chosen it.
TEST(ThemeMode, StartsDarkAndLeavesEmptyPreferencesUnset) {
  Preferences prefs(scratchFile("empty.json"));
  AppRun run(prefs);
  EXPECT_EQ(run.mode(), ThemeMode::dark);
  run.settle();
  EXPECT_EQ(run.mode(), ThemeMode::dark);
  EXPECT_FALSE(prefs.contains(kThemeModeKey));
}

// "LIGHT" is the telling case: it ends dark because the name is not recognised. "Dark" ends dark
// as well, but by the same fallback and not because it was parsed.
TEST(ThemeMode, StoredTextIsAppliedOnceTheLoadRuns) {
  struct Case {
    const char* stored;
    ThemeMode loaded;
  } cases[] = {{"light", ThemeMode::light},
               {"system", ThemeMode::system},
               {"dark", ThemeMode::dark},
               {"Dark", ThemeMode::dark},
               {"LIGHT", ThemeMode::dark}};
  for (const auto& c : cases) {
    Preferences prefs(scratchFile("stored.json"));
    prefs.setString(kThemeModeKey, c.stored);
    AppRun run(prefs);
    EXPECT_EQ(run.mode(), ThemeMode::dark) << c.stored;  // the first frame is dark
    run.settle();
    EXPECT_EQ(run.mode(), c.loaded) << c.stored;
  }
}

// The inner block ends the first run and its preferences before the file is opened again, so the
// light mode can only come from disk. The new run still starts dark until it settles.
TEST(ThemeMode, SetThemeModePersistsAcrossARestart) {
  std::string path = scratchFile("restart.json");
  {
    Preferences prefs(path);
    AppRun run(prefs);
    run.settle();
    auto write = run.notifier().setThemeMode(ThemeMode::light);
    EXPECT_EQ(run.mode(), ThemeMode::light);  // published before the write
    EXPECT_NO_THROW(write.result());
  }
  Preferences reopened(path);  // read from disk again, as at the next start
  AppRun next(reopened);
  EXPECT_EQ(next.mode(), ThemeMode::dark);
  next.settle();
  EXPECT_EQ(next.mode(), ThemeMode::light);
}

// Only dark turns to light; light and system both turn to dark. The first two calls therefore go
// dark, light, dark, and after system is set the next two give dark and then light.
TEST(ThemeMode, ToggleGoesDarkFromLightOrSystem) {
  Preferences prefs(scratchFile("toggle.json"));
  AppRun run(prefs);
  run.settle();
  run.notifier().toggleTheme();
  run.notifier().toggleTheme();
  EXPECT_EQ(run.mode(), ThemeMode::dark);
  EXPECT_EQ(prefs.getString(kThemeModeKey), "dark");
  (void)run.notifier().setThemeMode(ThemeMode::system);
  run.notifier().toggleTheme();
  EXPECT_EQ(run.mode(), ThemeMode::dark);
  run.notifier().toggleTheme();
  EXPECT_EQ(run.mode(), ThemeMode::light);
  EXPECT_EQ(prefs.getString(kThemeModeKey), "light");
}

// The mode is published before the write, and a failure does not roll it back. The caller learns
// of it from result(), which throws, while the session carries on in light.
TEST(ThemeMode, AFailedWriteKeepsTheModeAndFailsTheCall) {
  // A file below a regular file can never be written.
  std::string blocker = scratchFile("blocker");
  {
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    std::fclose(f);
  }
  Preferences prefs(blocker + "/prefs.json");
  AppRun run(prefs);
  run.settle();
  auto write = run.notifier().setThemeMode(ThemeMode::light);
  EXPECT_THROW(write.result(), ThemeModeWriteError);
  EXPECT_EQ(run.mode(), ThemeMode::light);
}

namespace {

// Hosts the animated theme with a mode the test changes, and records the
// scaffold colour every build of the page sees.
struct Host;
struct HostState;
// The host state is created by the framework without arguments, so the test passes its vector
// through this pointer. The builder dereferences it unchecked, so it must be set before mounting
// and stay valid for as long as builds can run.
std::vector<engine::Color>* seen = nullptr;

struct Host final : engine::StatefulComponent {
  std::unique_ptr<engine::StateBase> createState() const override;
};

struct HostState final : engine::State<Host> {
  ThemeMode mode = ThemeMode::light;
  engine::Node build(engine::BuildContext&) override {
    return AnimatedAppTheme(AppTheme::defaultTheme(), mode, false, engine::Builder([](engine::BuildContext& c) {
                              seen->push_back(themeOf(c).scaffoldBackground);
                              return engine::Text("page");
                            }));
  }
};

// Defined down here because make_unique needs the complete HostState, which itself derives from
// State<Host>.
std::unique_ptr<engine::StateBase> Host::createState() const { return std::make_unique<HostState>(); }

}  // namespace

// The light page is transparent and the dark one opaque, so alpha shows the progress of the fade.
// After 100 ms it must lie between 60 and 200, a wide range around the linear midpoint of 127.5.
// The next 120 ms bring the total to 220, past the end of the fade, where the colour must be
// exactly the dark one.
TEST(AnimatedAppTheme, ModeChangeCrossFadesOver200Milliseconds) {
  std::vector<engine::Color> colours;
  seen = &colours;
  engine::Tester tester;
  tester.mount(engine::make<Host>());
  const engine::Color lightPage = AppTheme::defaultTheme().lightTheme->scaffoldBackground;
  const engine::Color darkPage = AppTheme::defaultTheme().darkTheme->scaffoldBackground;
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back(), lightPage);

  auto& host = tester.stateOf<HostState>(engine::byType<Host>());
  // The mode is changed inside setState() so that the host is rebuilt with it and the fade starts.
  host.setState([&] { host.mode = ThemeMode::dark; });
  tester.pump(engine::Millis(100));
  engine::Color mid = colours.back();
  EXPECT_NE(mid, lightPage);
  EXPECT_NE(mid, darkPage);
  EXPECT_GT(mid.alpha(), 60);  // from transparent towards opaque navy
  EXPECT_LT(mid.alpha(), 200);
  tester.pump(engine::Millis(120));
  EXPECT_EQ(colours.back(), darkPage);
  EXPECT_TRUE(tester.pumpUntilSettled());
  seen = nullptr;
}

// The flag says whether the platform is dark and counts only in system mode. The light and dark
// cases are given the opposite flag to show that an explicit choice wins.
TEST(AnimatedAppTheme, SystemModeFollowsThePlatformBrightness) {
  const auto& themes = AppTheme::defaultTheme();
  EXPECT_EQ(themeForMode(themes, ThemeMode::system, true), themes.darkTheme);
  EXPECT_EQ(themeForMode(themes, ThemeMode::system, false), themes.lightTheme);
  EXPECT_EQ(themeForMode(themes, ThemeMode::light, true), themes.lightTheme);
  EXPECT_EQ(themeForMode(themes, ThemeMode::dark, false), themes.darkTheme);
}
