/*
 * Checks what the start-up layer keeps between sessions and shows on screen: stored flags, dates
 * and counters, delayed tasks, toasts, page fades and the list of recent days. Storage tests set
 * one side and read the other, raw store against typed getters and setters, so key names and value
 * kinds are both pinned. The rest step the headless engine with seconds and frames, then look at
 * counters, alpha or visibility.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseFixture.h"
#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"
#include "sdk/base/CommonTimer.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/PageShowAni.h"
#include "sdk/base/RecentDays.h"
#include "sdk/base/Toast.h"
#include "sdk/base/ToastController.h"

namespace {

using lumo::LumoArchiveController;
using lumo::LumoGameArchive;

class ArchivesTest : public lumo::test::BaseFixture {};

TEST_F(ArchivesTest, AFreshInstallationReadsTheDefaults) {
    // Of the three flags read here, this one defaults to true, so a missing key must stay distinct
    // from a stored 0.
    EXPECT_TRUE(LumoGameArchive::GetIsNewbie());
    EXPECT_FALSE(LumoGameArchive::GetRate10());
    EXPECT_FALSE(LumoGameArchive::GetRate20());
    EXPECT_EQ(LumoGameArchive::GetLastLoginDate(), "");
    EXPECT_EQ(LumoGameArchive::GetFloatPackObtainTimes(), 0);
    EXPECT_EQ(LumoArchiveController::GetLastLoginDate(), "");
    EXPECT_EQ(LumoArchiveController::GetLoginTimes(), 0);
    EXPECT_EQ(LumoArchiveController::GetDailyRewardGetTimes(), 0);
    EXPECT_EQ(LumoArchiveController::GetSpeedTimes(), 0);
}

TEST_F(ArchivesTest, FlagsAreTrueOnlyForExactlyOneAndOtherKindsReadAsDefault) {
    engine::PrefsStore& prefs = engine().prefs();
    prefs.setInt("Rate10", 2);
    // A stored 0 turns the newbie flag off, while a missing key leaves it on.
    prefs.setInt("IsNewbie", 0);
    // Kinds are not converted: the text "1" does not set a flag, the text "7" gives 0 logins, and
    // the number 20260301 gives an empty date.
    prefs.setString("Rate20", "1");
    prefs.setString("LoginTimes", "7");
    prefs.setInt("LastLoginDate", 20260301);
    EXPECT_FALSE(LumoGameArchive::GetRate10());
    EXPECT_FALSE(LumoGameArchive::GetIsNewbie());
    EXPECT_FALSE(LumoGameArchive::GetRate20());
    EXPECT_EQ(LumoArchiveController::GetLoginTimes(), 0);
    EXPECT_EQ(LumoArchiveController::GetLastLoginDate(), "");
}

TEST_F(ArchivesTest, SettersStoreUnderTheExactKeys) {
    LumoGameArchive::SetRate10(true);
    LumoGameArchive::SetRate20(true);
    LumoGameArchive::SetIsNewbie(false);
    LumoGameArchive::SetLastLoginDate("2026-03-01");
    LumoGameArchive::SetFloatPackObtainTimes(4);
    // The two classes keep separate login dates: LastLoginGameDate for LumoGameArchive and
    // LastLoginDate for LumoArchiveController. Different days are stored so that a swapped key
    // would show.
    LumoArchiveController::SetLastLoginData("2026-02-27");
    LumoArchiveController::SetLoginTimes(3);
    LumoArchiveController::SetDailyRewardGetTimes(2);
    LumoArchiveController::SetSpeedTimes(5);
    engine::PrefsStore& prefs = engine().prefs();
    // The fallback of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(prefs.getInt("Rate10", -1), 1);
    EXPECT_EQ(prefs.getInt("Rate20", -1), 1);
    EXPECT_EQ(prefs.getInt("IsNewbie", -1), 0);
    EXPECT_EQ(prefs.getString("LastLoginGameDate", ""), "2026-03-01");
    EXPECT_EQ(prefs.getInt("FloatPackObtainTimes", -1), 4);
    EXPECT_EQ(prefs.getString("LastLoginDate", ""), "2026-02-27");
    EXPECT_EQ(prefs.getInt("LoginTimes", -1), 3);
    EXPECT_EQ(prefs.getInt("DailyRewardGetTimes", -1), 2);
    EXPECT_EQ(prefs.getInt("SpeedTimes", -1), 5);
    EXPECT_TRUE(LumoGameArchive::GetRate10());
    EXPECT_FALSE(LumoGameArchive::GetIsNewbie());
    EXPECT_EQ(LumoArchiveController::GetSpeedTimes(), 5);
}

TEST_F(ArchivesTest, ScheduledTasksRunOnGameTimeAndDieWithTheirHost) {
    engine::GameObject* host = engine().persistentRoot().addChild("Host");
    engine::GameObject* doomed = engine().sceneRoot().addChild("Doomed");
    int ran = 0, orphan = 0;
    // Its host is destroyed before game time moves, so the task must not run even though 100
    // seconds follow.
    lumo::CommonTimer::Schedule(*doomed, 1.0f, [&orphan] { ++orphan; });
    lumo::CommonTimer::Schedule(*host, 300.0f, [&ran] { ++ran; });
    EXPECT_EQ(lumo::CommonTimer::behaviour.get(), host);
    doomed->destroy();
    seconds(100);
    engine().time().setPaused(true);
    seconds(300);  // paused: the wait does not advance
    EXPECT_EQ(ran, 0);
    engine().time().setPaused(false);
    // 100 seconds before the pause and 199 after make 299, just short of 300. The next 2 seconds
    // pass the mark, and 400 more show that the task runs once and does not repeat.
    seconds(199);
    EXPECT_EQ(ran, 0);
    seconds(2);
    EXPECT_EQ(ran, 1);
    seconds(400);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(orphan, 0);
}

class ToastTest : public lumo::test::BaseFixture {
  protected:
    void SetUp() override {
        BaseFixture::SetUp();
        lumo::Toast::RegisterTemplate(engine().templates());
        engine().scenes().registerScene(0, "Empty", [](engine::Scene&) {});
        engine().scenes().loadSceneNow(0);
    }
    // Dereferences Toast::instance, which is null until the first OnShow, so call it only after a
    // toast was shown.
    bool shown() const { return lumo::Toast::instance->gameObject().activeInHierarchy(); }
};

TEST_F(ToastTest, AToastFadesInStaysAndHides) {
    EXPECT_EQ(lumo::Toast::instance, nullptr);
    lumo::ToastController::OnShow("Saved");
    ASSERT_NE(lumo::Toast::instance, nullptr);
    lumo::Toast& toast = *lumo::Toast::instance;
    EXPECT_TRUE(shown());
    EXPECT_EQ(toast.textToast->text, "Saved");
    EXPECT_EQ(toast.canvasGroupImage->alpha, 0.0f);
    seconds(0.4);
    EXPECT_FLOAT_EQ(toast.canvasGroupImage->alpha, 1.0f);
    seconds(1.7);
    EXPECT_TRUE(shown());
    seconds(0.2);
    EXPECT_FALSE(shown());
    // The window is reused.
    lumo::ToastController::OnShow("Again");
    EXPECT_EQ(lumo::Toast::instance, &toast);
    EXPECT_TRUE(shown());
}

// The newest toast shows in full, whenever the one before it was shown.
TEST_F(ToastTest, ASecondToastShowsInFullWhateverTheFirstOneDoes) {
    // The gaps put the second toast before the first has its 0.4 s to reach full alpha, in the
    // middle of its stay, and shortly before it hides.
    for (const double gap : {0.1, 1.0, 2.0}) {
        SCOPED_TRACE(gap);
        lumo::ToastController::OnShow("first");
        seconds(gap);
        lumo::ToastController::OnShow("second");
        lumo::Toast& toast = *lumo::Toast::instance;
        EXPECT_EQ(toast.textToast->text, "second");
        // The fade starts again from 0 even if the first toast was already fully visible.
        EXPECT_EQ(toast.canvasGroupImage->alpha, 0.0f);
        seconds(0.4);
        EXPECT_FLOAT_EQ(toast.canvasGroupImage->alpha, 1.0f);
        seconds(1.7);  // past where the first toast's sequence ends, whatever the gap
        EXPECT_TRUE(shown());
        EXPECT_EQ(toast.textToast->text, "second");
        seconds(0.2);
        EXPECT_FALSE(shown());
    }
}

// A toast lies above whatever the scene shows, also a window or a popup opened after it.
TEST_F(ToastTest, AToastLiesAboveAWindowOpenedAfterIt) {
    lumo::ToastController::OnShow("welcome");
    engine::GameObject* window = engine().sceneRoot().addChild("Window");
    window->addChild("Panel");
    // The window is the last child of the scene root and the popup is opened later still, so order
    // of creation alone would put both above the toast.
    window->setAsLastSibling();
    lumo::Popup* popup = lumo::MakeMessagePopup(engine().sceneRoot(), "pack_locked", "Locked", "");
    popup->Open();
    frames(1);
    const engine::GameObject& toast = lumo::Toast::instance->gameObject();
    EXPECT_TRUE(
        engine::Canvas::DrawnAbove(toast, *window->find("Panel"), engine().persistentRoot()));
    EXPECT_TRUE(engine::Canvas::DrawnAbove(toast, *popup->gameObject().find("Panel"),
                                           engine().persistentRoot()));
    // It survives a change of scene, still hidden when its time is up.
    engine().scenes().loadSceneNow(0);
    frames(1);
    ASSERT_NE(lumo::Toast::instance, nullptr);
    // 2.3 seconds are enough for a whole show, as in the single-toast test.
    seconds(2.3);
    EXPECT_FALSE(shown());
}

TEST_F(ArchivesTest, APageFadesInOverTwelveFrames) {
    engine::GameObject* page = engine().sceneRoot().addChild("Page");
    auto* fade = page->addComponent<engine::FadeGroup>(1.0f);
    // The component sits on a child, yet it drives the FadeGroup of the page above it.
    auto* ani = page->addChild("Ani")->addComponent<lumo::PageShowAni>();
    ani->OnShow();
    EXPECT_EQ(fade->alpha, 0.0f);
    // Each frame adds one twelfth, so 6 frames give 0.5 and 12 give 1.
    frames(6);
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-5f);
    frames(6);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    // Further frames must not push alpha past 1.
    frames(3);
    EXPECT_LE(fade->alpha, 1.0f);
}

TEST_F(ArchivesTest, APageWithoutAFadeGroupShowsAtOnce) {
    engine::GameObject* page = engine().sceneRoot().addChild("Page");
    auto* ani = page->addChild("Ani")->addComponent<lumo::PageShowAni>();
    ani->OnShow();
    frames(2);
    // With no group to fade, canvas stays empty and the frames pass without touching it.
    EXPECT_FALSE(ani->canvas);
}

TEST_F(ArchivesTest, RecentDaysKeepTheLatestMonthAcrossReads) {
    {
        lumo::RecentDays days("TestDays");
        // Of days 1 to 40 the newest 31 stay, 10 to 40, so 1 to 9 are pushed out. The three adds
        // after the loop must not push out another day.
        for (int d = 1; d <= 40; ++d) days.Add("2026-1-" + std::to_string(d));
        days.Add("2026-1-40");  // once only
        days.Add("");           // nothing to keep
        days.Add("a,b");        // would split in two
        EXPECT_EQ(days.Days().size(), lumo::RecentDays::kKept);
    }
    // A new object with the same name reads back what the first one stored.
    lumo::RecentDays again("TestDays");
    EXPECT_EQ(again.Days().size(), lumo::RecentDays::kKept);
    EXPECT_FALSE(again.Contains("2026-1-9"));  // the oldest went
    EXPECT_TRUE(again.Contains("2026-1-10"));
    EXPECT_TRUE(again.Contains("2026-1-40"));
    EXPECT_FALSE(again.Contains("a"));
    again.Remove("2026-1-40");
    // Each check builds a fresh object, so it proves that Remove reached the store and took out
    // one day only.
    EXPECT_FALSE(lumo::RecentDays("TestDays").Contains("2026-1-40"));
    EXPECT_TRUE(lumo::RecentDays("TestDays").Contains("2026-1-39"));
}

}  // namespace
