// The shared widgets: a picture that lets taps through, a click bound to a component that may go
// before its button, and the two-look switch.

#include <gtest/gtest.h>

#include "app/lumo/GameWiring.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Switch.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace lumo {
namespace {

class Counter : public engine::Component {
  public:
    void Count() { ++count; }
    int count = 0;
};

class TestSwitch : public ui::Switch {
  public:
    TestSwitch() : ui::Switch(onTestSwitchClick) {}
    Callback onTestSwitchClick = [](bool) {};
};

class WidgetsTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().scenes().registerScene(0, "Test", [](engine::Scene&) {});
        engine().scenes().loadSceneNow(0);
    }
    engine::GameObject& root() { return engine().sceneRoot(); }
};

TEST_F(WidgetsTest, APictureShowsItsSpriteUntintedAndLetsTapsThrough) {
    engine::Image* picture = ui::AddPicture(root(), "icon", "Coin", {120, 80}, {10, -20});
    EXPECT_EQ(picture->sprite, "Coin");
    EXPECT_EQ(picture->color, engine::Color::white());
    EXPECT_FALSE(picture->blocksPointer);
    EXPECT_EQ(picture->gameObject().name(), "icon");
    EXPECT_EQ(picture->gameObject().rect().sizeDelta, (engine::Vec2{120, 80}));
    EXPECT_EQ(picture->gameObject().rect().position, (engine::Vec2{10, -20}));
    const engine::Color tint = engine::Color::hex(0xFFD166);
    EXPECT_EQ(ui::AddPicture(root(), "tinted", "Coin", {10, 10}, {}, tint)->color, tint);
}

// A table text shows its number's text in the current language at once and again after the
// language changes.
TEST_F(WidgetsTest, ATableTextFollowsTheLanguage) {
    static std::string language = "en";
    Texts::SetSource([](int number) { return language + ":" + std::to_string(number); },
                     []() -> const std::string& { return language; });
    engine::Text* text = ui::AddTableText(root(), "title", TextNumber(11), 40.0f,
                                          engine::Color::white(), {300, 60}, {0, 100}, true);
    EXPECT_EQ(text->text, "en:11");
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->gameObject().name(), "title");
    language = "hi";
    frames(2);
    EXPECT_EQ(text->text, "hi:11");
    // The game's tables again, for the tests after this one.
    app::UseLanguageTables();
}

// The button may outlive the component it drives (a window's controller destroyed first): its
// click then does nothing instead of calling into a dead object.
TEST_F(WidgetsTest, AClickCallsItsTargetOnlyWhileTheTargetLives) {
    engine::GameObject* holder = root().addChild("Holder");
    auto* counter = holder->addComponent<Counter>();
    auto* button = root().addChild("Button")->addComponent<engine::Button>();
    ui::OnClick(*button, *counter, &Counter::Count);
    button->click();
    button->click();
    EXPECT_EQ(counter->count, 2);
    holder->destroy();
    frames(1);
    EXPECT_EQ(root().findChild("Holder"), nullptr);
    button->click();  // reaches nothing; must not touch the destroyed counter
    EXPECT_EQ(button->clickCount, 3);
}

TEST_F(WidgetsTest, ASwitchShowsOneLookAndTellsItsOwnCallbackAfterEachClick) {
    engine::GameObject* object = root().addChild("Switch");
    auto* toggle = object->addComponent<TestSwitch>();
    toggle->on = object->addChild("on");
    toggle->off = object->addChild("off");
    std::vector<bool> told;
    toggle->SetCallback([&told](bool isOn) { told.push_back(isOn); });
    toggle->SetIsOn(true);
    EXPECT_TRUE(told.empty());  // setting the state tells nobody
    EXPECT_TRUE(toggle->on.get()->activeSelf());
    EXPECT_FALSE(toggle->off.get()->activeSelf());
    toggle->OnClick();
    toggle->OnClick();
    toggle->OnClick();
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(toggle->on.get()->activeSelf());
    EXPECT_TRUE(toggle->off.get()->activeSelf());
    // The callback lives in the derived switch's own member; clearing it leaves a do-nothing one.
    toggle->SetCallback(nullptr);
    ASSERT_TRUE(toggle->onTestSwitchClick);
    toggle->OnClick();
    EXPECT_EQ(told.size(), 3u);
    EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
}  // namespace lumo
